#include "game/crowd/player_ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/time.h"
#include "engine/render/text_label.h"
#include "engine/tween/tween.h"
#include "game/crowd/floating_label.h"
#include "tests/game/crowd/crowd_test_support.h"

namespace crowd_test {
namespace {

using sw::Vector3;

class PlayerBallTest : public CrowdTest {
 protected:
  PlayerBall* ball = nullptr;
  std::vector<int> events;

  void MakeBall(int start, int maxBalls = 200, float roadWidth = 100.0f) {
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = start;
    settings.maxBalls = maxBalls;
    ball = MakePlayer(settings, roadWidth);
    ball->OnBallsAmmountChanged.Subscribe([this](int n) { events.push_back(n); });
  }
  int Members() const { return static_cast<int>(ball->GroupDisplayer()->SpawnedObjects().size()); }
  bool Punching() const { return sw::Tweens::IsTweening(ball->transform()); }
};

// ---- unit count ----------------------------------------------------------------

struct CountCase {
  const char* name;
  int start;
  enum Op { Add, Substract, Set, Remove } op;
  int amount;
  int expected;
  std::vector<int> events;
  bool punch;
};

class PlayerBallCountTest : public PlayerBallTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PlayerBallCountTest, ClampsRaisesAndMatchesTheCrowd) {
  const CountCase& c = GetParam();
  MakeBall(c.start);
  ASSERT_EQ(Members(), c.start);
  switch (c.op) {
    case CountCase::Add: ball->AddBalls(c.amount); break;
    case CountCase::Substract: ball->SubstractBalls(c.amount); break;
    case CountCase::Set: ball->SetBalls(c.amount); break;
    case CountCase::Remove: ball->RemoveBall(); break;
  }
  EXPECT_EQ(ball->BallsAmmount(), c.expected);
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(Punching(), c.punch);
  if (c.op != CountCase::Remove) {
    EXPECT_EQ(Members(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PlayerBallCountTest,
    ::testing::Values(CountCase{"Add5At198", 198, CountCase::Add, 5, 200, {200}, true},
                      CountCase{"Add3AtMax", 200, CountCase::Add, 3, 200, {}, true},
                      CountCase{"Substract10At4", 4, CountCase::Substract, 10, 0, {0}, false},
                      CountCase{"SetToSame", 7, CountCase::Set, 7, 7, {}, false},
                      CountCase{"SetUp", 7, CountCase::Set, 9, 9, {9}, true},
                      CountCase{"SetDown", 7, CountCase::Set, 2, 2, {2}, false},
                      CountCase{"RemoveAtZero", 0, CountCase::Remove, 0, 0, {0}, false},
                      CountCase{"RemoveAtThree", 3, CountCase::Remove, 0, 2, {2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerBallTest, SubstractRemovesTheOldestMembers) {
  MakeBall(4);
  ball->SubstractBalls(10);
  EXPECT_TRUE(ball->GroupDisplayer()->SpawnedObjects().empty());
  EXPECT_EQ(PoolIds(*ball->GroupDisplayer()).size(), ball->GroupDisplayer()->ObjectsPool().size());
  // The four that were active went to the back of the pool, oldest first.
  std::vector<int> pool = PoolIds(*ball->GroupDisplayer());
  EXPECT_EQ(std::vector<int>(pool.end() - 4, pool.end()), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PlayerBallTest, PunchSwellsAndReturnsToTheStartScale) {
  MakeBall(3);
  ball->AddBalls(1);
  StepSeconds(0.1);
  EXPECT_NEAR(ball->transform()->localScale().x, 1.1f, 0.02f);
  // A second punch mid-way starts again from the scale the first one started from.
  ball->AddBalls(1);
  StepSeconds(0.3);
  EXPECT_FALSE(Punching());
  EXPECT_NEAR(ball->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(PlayerBallTest, InitPlacesAddsTheBoostUnclampedAndRaisesNothing) {
  content::PlayerTemplateSettings settings;
  settings.ballsAmmount = 198;
  settings.maxBalls = 200;
  settings.poolSize = 210;
  content::RegisterPlayerContent(settings);
  sw::GameObject* go = sw::Templates::Spawn(content::kPlayerTemplateName);
  ball = go->GetComponent<PlayerBall>();
  ball->boundZOffset = 0.5f;
  int raised = 0;
  ball->OnBallsAmmountChanged.Subscribe([&](int) { ++raised; });
  ball->Init({3.0f, 0.0f, 1.0f}, {20.0f, 1.0f, 10.0f}, BallParameters(5));

  EXPECT_EQ(ball->transform()->position(), (Vector3{3.0f, 0.0f, 1.0f}));
  EXPECT_EQ(ball->StartPosition(), (Vector3{3.0f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(ball->MaxZDeviation(), 4.5f);
  EXPECT_EQ(ball->BallsAmmount(), 203);
  EXPECT_EQ(Members(), 203);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(ball->IsGameEnabled());
  EXPECT_TRUE(ball->IsAlive());
  EXPECT_EQ(ball->Label()->UnitsAmmount()->text, "203");
  ball->SubstractBalls(1);  // clamped to maxBalls first
  EXPECT_EQ(ball->BallsAmmount(), 200);
  EXPECT_EQ(ball->Label()->UnitsAmmount()->text, "200");
}

// ---- drag and the side clamp ----------------------------------------------------

TEST_F(PlayerBallTest, DragMovesTheRigAndHoldingStillStops) {
  MakeInputManager();
  MakeBall(0);
  ball->StartMove();
  input.Press({100, 100});
  Frame();
  input.MoveTo({120, 100});
  Frame();
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 20.0f * 10.0f / 60.0f, 1e-4f);
  Frame();  // finger held still: delta 0
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 3.3333f, 1e-3f);
  // The ball itself ran 3 frames toward -x and counts it.
  EXPECT_NEAR(ball->transform()->position().x, -10.0f * 3.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(ball->DistanceFromStart(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(ball->transform()->position().z, 0.0f);
}

TEST_F(PlayerBallTest, DragIsIgnoredWhileInputIsOffButReleaseClears) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(0);
  ball->StartMove();
  inputManager->OnMouseHold.Raise({5, 0});
  EXPECT_EQ(ball->LeftRightMoveVector().x, 5.0f);
  ball->SetInputEnabled(false);
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
  inputManager->OnMouseHold.Raise({7, 0});
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
  ball->SetInputEnabled(true);
  inputManager->OnMouseHold.Raise({7, 0});
  ball->SetIsGameEnabled(false);  // stands: the vector is kept, nothing moves
  Frame();
  EXPECT_EQ(ball->LeftRightRig()->localPosition().z, 0.0f);
  EXPECT_EQ(ball->LeftRightMoveVector().x, 7.0f);
  inputManager->OnMouseRelease.Raise();
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
}

// Two frozen members 4 apart make a crowd 4.5 wide on a road 2 wide: the lower
// bound (1.25) wins whenever the target is below it, else the upper (-1.25).
TEST_F(PlayerBallTest, ClampOfACrowdWiderThanTheRoad) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(2, 200, 2.0f);
  ball->StartMove();
  auto& spawned = ball->GroupDisplayer()->SpawnedObjects();
  spawned[0]->Freez();
  spawned[1]->Freez();
  spawned[0]->transform()->SetLocalPosition({0, 0, -2});
  spawned[1]->transform()->SetLocalPosition({0, 0, 2});
  ball->GroupDisplayer()->RecalculateBounds();
  ASSERT_NEAR(ball->GroupDisplayer()->CurrentGroupBounds().GetLeftSizeRelativeTo({0, 0, 1}), 2.25f, 1e-4f);

  struct Case {
    float drag;  // pixels this frame; the rig starts at 0
    float expected;
  };
  for (Case c : {Case{-60.0f, 1.25f}, Case{0.0f, 1.25f}, Case{6.0f, 1.25f}, Case{60.0f, -1.25f}}) {
    ball->LeftRightRig()->SetLocalPosition({0, 0, 0});
    inputManager->OnMouseHold.Raise({c.drag, 0});
    Frame();
    EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, c.expected, 1e-4f) << "drag " << c.drag;
  }
}

TEST_F(PlayerBallTest, ClampKeepsANarrowCrowdOnTheRoad) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(0, 200, 10.0f);
  ball->StartMove();
  inputManager->OnMouseHold.Raise({6000, 0});
  Frame();
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 5.0f, 1e-4f);
  inputManager->OnMouseHold.Raise({-6000, 0});
  Frame();
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, -5.0f, 1e-4f);
}

// ---- scripted moves --------------------------------------------------------------

TEST_F(PlayerBallTest, TimedSideMoveArrivesWhenLevelWithTheTarget) {
  MakeBall(0);
  ball->StartMove();
  int calls = 0;
  std::optional<Vector3> ballAtCallback;
  std::optional<float> rigAtCallback;
  const Vector3 target{-20.0f, 0.0f, 3.0f};  // 20 ahead at speed 10: 2 s
  ball->MoveToDestinationZ(target, [&] {
    ++calls;
    ballAtCallback = ball->transform()->position();
    rigAtCallback = ball->LeftRightRig()->localPosition().z;
  }, sw::Quaternion::identity());
  StepSeconds(1.0, 0.02);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 1.5f, 0.05f);
  StepSeconds(1.1, 0.02);
  ASSERT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(*rigAtCallback, 3.0f);
  EXPECT_NEAR(ballAtCallback->x, -20.0f, 10.0f * 0.02f + 1e-3f);
}

TEST_F(PlayerBallTest, SideMoveLevelWithTheObjectSnapsAndCallsBackAtOnce) {
  MakeBall(0);
  bool called = false;
  ball->MoveToDestinationZ({0.0f, 0.0f, -2.5f}, [&] { called = true; }, sw::Quaternion::identity());
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, -2.5f);
  // A missing callback is fine.
  ball->MoveToDestinationZ({0.0f, 0.0f, 1.0f}, nullptr, sw::Quaternion::identity());
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, 1.0f);
}

TEST_F(PlayerBallTest, SecondSideMoveReplacesTheFirst) {
  MakeBall(0);
  ball->StartMove();
  int first = 0, second = 0;
  ball->MoveToDestinationZ({-10.0f, 0.0f, 3.0f}, [&] { ++first; }, sw::Quaternion::identity());
  PhysicsFrame();
  ball->MoveToDestinationZ({-10.0f, 0.0f, -3.0f}, [&] { ++second; }, sw::Quaternion::identity());
  StepSeconds(2.0, 0.02);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, -3.0f);
}

TEST_F(PlayerBallTest, QuarterTurnLastsItsArcAndRestoresSpeedAndInput) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(0);
  ball->StartMove();
  inputManager->OnMouseHold.Raise({30, 0});
  const Vector3 pivot{0.0f, 0.0f, 4.0f};
  const sw::Quaternion turn = sw::Quaternion::Euler(0, 90, 0);
  ball->DoRotationWithSpeed(turn, 20.0f, pivot);
  EXPECT_FALSE(ball->IsInputEnabled());
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
  EXPECT_EQ(ball->Speed(), 20.0f);

  float elapsed = 0.0f;
  while (!ball->IsInputEnabled() && elapsed < 1.0f) {
    inputManager->OnMouseHold.Raise({30, 0});  // ignored during the turn
    EXPECT_EQ(ball->Speed(), 20.0f);
    PhysicsFrame();
    elapsed += 0.02f;
  }
  // 4 × π/2 / 20 ≈ 0.314 s, counted in whole physics steps.
  EXPECT_GE(elapsed, 0.30f);
  EXPECT_LE(elapsed, 0.34f);
  EXPECT_EQ(ball->Speed(), 10.0f);
  EXPECT_TRUE(ball->IsInputEnabled());
  EXPECT_NEAR(std::fabs(sw::Quaternion::Dot(ball->transform()->rotation(), turn)), 1.0f, 1e-4f);
  // Along the new side axis the ball stands `radius` from the pivot.
  const Vector3 side = ball->SideAxis();
  const Vector3 p = ball->transform()->position();
  const float along = Vector3::Dot(p - pivot, side);
  EXPECT_NEAR(std::fabs(along), 4.0f, 1e-3f);
}

// ---- control ---------------------------------------------------------------------

TEST_F(PlayerBallTest, StartAndStopMoveDriveTheMembers) {
  MakeBall(3);
  ball->StartMove();
  EXPECT_TRUE(ball->IsGameEnabled());
  for (auto& m : ball->GroupDisplayer()->SpawnedObjects()) {
    EXPECT_TRUE(m->IsMove());
    EXPECT_TRUE(m->CanMoveToCenter());
  }
  ball->StopMove();
  EXPECT_FALSE(ball->IsGameEnabled());
  EXPECT_FALSE(ball->IsAlive());
  for (auto& m : ball->GroupDisplayer()->SpawnedObjects()) {
    EXPECT_FALSE(m->IsMove());
    EXPECT_FALSE(m->CanMoveToCenter());
  }
  const Vector3 before = ball->transform()->position();
  Frame();
  EXPECT_EQ(ball->transform()->position(), before);
}

TEST_F(PlayerBallTest, KillUnderGodModeChangesNothing) {
  MakeBall(3);
  ball->Setd_IsGodMode(true);
  ball->OnKill();
  EXPECT_TRUE(ball->IsAlive());
  ball->Setd_IsGodMode(false);
  ball->OnKill();
  EXPECT_FALSE(ball->IsAlive());
}

TEST_F(PlayerBallTest, BarrierLockLastsItsDelay) {
  MakeBall(0);
  ball->LockBarriersCollide();
  EXPECT_FALSE(ball->CanBarrierCollide());
  StepSeconds(0.05);
  EXPECT_FALSE(ball->CanBarrierCollide());
  StepSeconds(0.1);
  EXPECT_TRUE(ball->CanBarrierCollide());
}

}  // namespace
}  // namespace crowd_test
