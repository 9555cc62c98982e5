// The wall finale: the row's values and places, the ball's speed against the
// values (a win scored by the walls broken, a loss at the first wall), the
// row topped up at its far end, broken pieces that stay for their delay, and
// members that never break a wall.
#include "game/finales/wall_spawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/text_label.h"
#include "game/finales/destroyable_wall.h"
#include "game/finales/wall_end_segment.h"
#include "tests/game/finales/finale_test_support.h"

namespace {

using sw::Vector3;

// Adds the walls' own reports to the results the base fixture records, so a test can compare what
// the walls said with what the level flow made of it.
class WallFinaleTest : public finale_test::FinaleTest {
 protected:
  void SetUp() override {
    FinaleTest::SetUp();
    stops = events->OnBallStopOnWall.Subscribe([this](int walls) { stopReports.push_back(walls); });
    breaks = events->OnBallBreakWall.Subscribe([this] { ++breakReports; });
  }
  /// A row with the default values starting at x = -20.
  WallSpawner* MakeRow() {
    sw::GameObject* go = sw::GameObject::Create("Row");
    sw::GameObject* start = sw::GameObject::Create("Start", go->transform());
    start->transform()->SetLocalPosition({-20.0f, 0.0f, 0.0f});
    auto* spawner = go->AddComponent<WallSpawner>();
    spawner->startSpawnPoint = start->transform();
    spawner->wallTemplates = {sw::Template{"Wall_Concrete"}, sw::Template{"Wall_Brick"}};
    // The row is built during this step, so the start point and the templates must be set before
    // it.
    Step();
    return spawner;
  }
  static std::vector<int> Values(const WallSpawner* spawner) {
    std::vector<int> out;
    for (const auto& ref : spawner->SpawnedWalls()) out.push_back(ref->TargetSpeed());
    return out;
  }
  /// A ball running down -x at `speed`, with the body that meets the walls.
  PlayerBall* RunBall(float speed, bool withBody = true) {
    PlayerBall* ball = MakePlayer(8, speed);
    // The body is what breaks walls. Without it only the crowd's members run into the row, which
    // the two member tests rely on.
    if (withBody) EXPECT_NE(WallEndSegment::EnsureBallBody(*ball), nullptr);
    ball->StartMove();
    ball->SetInputEnabled(false);
    return ball;
  }

  std::vector<int> stopReports;
  int breakReports = 0;
  sw::ScopedConnection stops, breaks;
};

TEST_F(WallFinaleTest, TheRowRisesByTheIncreaseAlongMinusXOneWallWidthApart) {
  WallSpawner* spawner = MakeRow();
  ASSERT_EQ(spawner->SpawnedWalls().size(), 10u);
  EXPECT_EQ(spawner->TotalWallsCounter(), 10);
  // Each wall is worth 10 more than the one before it, starting from 50, so wall i (counted from
  // 0) has the value 50 + 10 * i.
  EXPECT_EQ(Values(spawner), (std::vector<int>{50, 60, 70, 80, 90, 100, 110, 120, 130, 140}));
  DestroyableWall* fourth = spawner->SpawnedWalls()[3].Get();
  EXPECT_EQ(fourth->TargetSpeed(), 80);
  EXPECT_EQ(fourth->valueText->text, "80");
  EXPECT_EQ(fourth->CachedWallSpawned(), spawner);
  const Vector3 at = fourth->transform()->position();
  // The fourth wall is three widths beyond the start: with a width of 1.2, for example, it would
  // stand at x = -23.6.
  EXPECT_NEAR(at.x, -20.0f - 3.0f * fourth->Size().x, 1e-4f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
  EXPECT_GT(fourth->Size().x, 0.5f);
  EXPECT_EQ(fourth->transform()->parent(), spawner->transform());
  spawner->SpawnStartWalls();
  EXPECT_EQ(spawner->SpawnedWalls().size(), 10u) << "the row is built once";
}

TEST_F(WallFinaleTest, SpeedSeventyBreaksThreeWallsWinsThreeAndTopsTheRowUp) {
  WallSpawner* spawner = MakeRow();
  // Broken walls leave the spawner's list, so the first four are held by reference here to be
  // checked after the run.
  std::vector<sw::Ref<DestroyableWall>> firstFour(spawner->SpawnedWalls().begin(), spawner->SpawnedWalls().begin() + 4);
  // A speed equal to the value still breaks the wall: 70 gets through 50, 60 and 70, and stops at
  // 80.
  PlayerBall* ball = RunBall(70.0f);
  ASSERT_TRUE(StepUntil([&] { return !stopReports.empty(); }, 5.0f));
  EXPECT_EQ(stopReports, std::vector<int>{3});
  EXPECT_EQ(breakReports, 3);
  EXPECT_EQ(spawner->DestroyedWalls(), 3);
  EXPECT_EQ(results, std::vector<int>{3}) << "the level flow wins with the walls broken";
  EXPECT_TRUE(failures.empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(firstFour[i]->IsBroken()) << i;
  EXPECT_FALSE(firstFour[3]->IsBroken()) << "80 > 70 stops the ball";
  EXPECT_LT(ball->transform()->position().x, firstFour[2]->transform()->position().x) << "ran through the broken ones";

  // The counter covers every wall ever made, 10 plus one for each broken, while the list keeps
  // only the ten still standing.
  EXPECT_EQ(spawner->TotalWallsCounter(), 13);
  ASSERT_EQ(spawner->SpawnedWalls().size(), 10u);
  EXPECT_EQ(Values(spawner), (std::vector<int>{80, 90, 100, 110, 120, 130, 140, 150, 160, 170}));
  const DestroyableWall* last = spawner->SpawnedWalls().back().Get();
  // The thirteenth wall has index 12, hence the value 170 and a place 12 widths from the start.
  // Places go by the total made, not by the length of the list.
  EXPECT_NEAR(last->transform()->position().x, -20.0f - 12.0f * last->Size().x, 1e-4f) << "added at the far end";

  // The ball is still touching the fourth wall. Half a second of further contact must not produce
  // a second report.
  ball->StopMove();  // as the level flow does
  StepFor(0.5f);
  EXPECT_EQ(stopReports.size(), 1u) << "one report per contact";
}

TEST_F(WallFinaleTest, SpeedTenStopsAtTheFirstWallAndTheLevelIsLost) {
  WallSpawner* spawner = MakeRow();
  RunBall(10.0f);
  ASSERT_TRUE(StepUntil([&] { return !stopReports.empty(); }, 5.0f));
  // The report carries the number of walls broken. The level flow turns 0 into a failure and
  // anything from 1 up into a win.
  EXPECT_EQ(stopReports, std::vector<int>{0});
  EXPECT_EQ(failures, std::vector<std::string>{"fail"});
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(spawner->DestroyedWalls(), 0);
  EXPECT_EQ(spawner->TotalWallsCounter(), 10);
  EXPECT_FALSE(spawner->SpawnedWalls().front()->IsBroken());
}

TEST_F(WallFinaleTest, ABrokenWallHidesAtOnceAndItsPiecesStayForTheDelay) {
  WallSpawner* spawner = MakeRow();
  DestroyableWall* first = spawner->SpawnedWalls().front().Get();
  // This reference turns empty when the object is destroyed, which the raw pointer cannot show.
  sw::Ref<sw::GameObject> object = first->gameObject();
  PlayerBall* ball = MakePlayer(3, 55.0f);
  first->OnBallHit(*ball);
  EXPECT_TRUE(first->IsBroken());
  // The solid wall and its collider go in the same call as the hit, before any tick, so the ball
  // is not held up by a wall it has beaten.
  EXPECT_FALSE(first->solidWallObject->activeSelf());
  EXPECT_FALSE(first->collider->enabled()) << "the ball passes";
  ASSERT_EQ(first->breakWallParent->childCount(), 1);
  sw::Transform* pieces = first->breakWallParent->GetChild(0);
  EXPECT_TRUE(pieces->gameObject()->activeInHierarchy());
  const Vector3 chunkAt = pieces->GetChild(0)->localPosition();
  // Stops 0.3 s short of the delay, when the object must still exist. The 0.5 s that follow end
  // 0.2 s past it, when it must be gone.
  StepFor(first->destroyDelayS - 0.3f);
  ASSERT_TRUE(object);
  EXPECT_NE(pieces->GetChild(0)->localPosition().x, chunkAt.x) << "the pieces fly apart";
  StepFor(0.5f);
  EXPECT_FALSE(object) << "gone with its pieces after the delay";
  EXPECT_EQ(spawner->SpawnedWalls().size(), 10u);
  // The wall has been destroyed, so the pointer is cleared to keep later lines from using it.
  first = nullptr;
  // A second hit of the same speed on the next wall (60) stops the ball.
  spawner->SpawnedWalls().front()->OnBallHit(*ball);
  // The ball's 55 beat the first wall's 50 but not the next one's 60, so the stop is reported with
  // one wall broken.
  EXPECT_EQ(stopReports, std::vector<int>{1});
}

TEST_F(WallFinaleTest, MembersRunThroughTheWallsWithoutBreakingThem) {
  WallSpawner* spawner = MakeRow();
  EXPECT_TRUE(sw::Layers::GetIgnoreLayerCollision(content::MembersLayer(), content::FinaleWallsLayer()));
  // At 70 a ball with a body would break three walls, so a count of zero shows that the members
  // alone do nothing.
  PlayerBall* ball = RunBall(70.0f, false);
  ASSERT_TRUE(StepUntil([&] { return ball->transform()->position().x < -60.0f; }, 5.0f));
  EXPECT_EQ(spawner->DestroyedWalls(), 0);
  EXPECT_TRUE(stopReports.empty());
  EXPECT_EQ(breakReports, 0);
  EXPECT_EQ(ball->BallsAmmount(), 8);
}

TEST_F(WallFinaleTest, OnlyTheBallsOwnBodyBreaksAWallEvenWhenMembersMeetTheWalls) {
  // Open the layers so that members do touch the walls: the wall itself
  // must still tell a member from the ball's body.
  WallSpawner* spawner = MakeRow();  // names the layers, members kept out
  const int members = content::MembersLayer(), walls = content::FinaleWallsLayer();
  // Layer rules are global and outlive this test, so the event setting is noted here and put back
  // after the run.
  const bool reported = sw::Layers::GetLayerCollisionEvents(members, walls);
  sw::Layers::IgnoreLayerCollision(members, walls, false);
  sw::Layers::SetLayerCollisionEvents(members, walls, true);
  PlayerBall* ball = RunBall(70.0f, false);
  // The outcome is kept in a variable because a failing ASSERT would return at once and leave the
  // layers open for later tests. The checks follow once the rules are restored.
  const bool passed = StepUntil([&] { return ball->transform()->position().x < -60.0f; }, 5.0f);
  sw::Layers::IgnoreLayerCollision(members, walls, true);
  sw::Layers::SetLayerCollisionEvents(members, walls, reported);
  EXPECT_TRUE(passed);
  EXPECT_EQ(spawner->DestroyedWalls(), 0) << "a member broke a wall";
  EXPECT_EQ(breakReports, 0);
}

TEST_F(WallFinaleTest, TheBallGetsOneBodyThatOnlyWallsMeet) {
  PlayerBall* ball = MakePlayer(20);
  sw::Collider* body = WallEndSegment::EnsureBallBody(*ball);
  ASSERT_NE(body, nullptr);
  // A second call must return the same collider; two bodies would hit each wall twice.
  EXPECT_EQ(WallEndSegment::EnsureBallBody(*ball), body) << "added once";
  const int layer = body->gameObject()->layer();
  // The body's layer meets the walls but ignores the members and layer 0, so adding it changes
  // nothing about how the crowd moves.
  EXPECT_FALSE(sw::Layers::GetIgnoreLayerCollision(layer, content::FinaleWallsLayer()));
  EXPECT_TRUE(sw::Layers::GetIgnoreLayerCollision(layer, content::MembersLayer())) << "never pushes the crowd";
  EXPECT_TRUE(sw::Layers::GetIgnoreLayerCollision(layer, 0));
}

}  // namespace
