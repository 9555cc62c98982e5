// A whole level played headless as a player would: the game starts, the
// start popup waits, the run starts, the pointer drags the crowd left and
// right frame by frame, the crowd stays on the road, turns at the bend and
// reaches the end, and the level is won; and after a police barricade the
// crowd regroups on the road, not on the grass beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"
#include "game/core/path_facade.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/end_boss.h"
#include "game/levelflow/game_play_manager.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/end_road_trigger.h"
#include "game/player/player_manager.h"
#include "game/road/bend_segment.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"
#include "game/ui/pop_up_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class WholeRunTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The shipped settings, with a road table that always holds a right bend.
    fs::create_directories(assets.path() / "Settings");
    for (auto& f : fs::directory_iterator(fs::path(SWARMWAY_SOURCE_DIR) / "assets/Settings"))
      fs::copy_file(f.path(), assets.path() / "Settings" / f.path().filename());
    UseRoad(roadSegments, roadLength, roadEnd);
    sw::Resources::SetRoot(assets.path());
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    sw::sdk::Sdk::Reset();  // the outside services start afresh, whatever ran before
    sw::Routines::Install();
    sw::Tweens::Install();
    ui = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input);
    content::RegisterGameContent();
    sw::SceneManager::LoadScene(content::kPreloaderSceneIndex);
  }
  void TearDown() override {
    sw::Input::SetSource(nullptr);
    FlushDestroys();
    EngineTest::TearDown();
    ui.reset();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
    sw::Resources::SetRoot(fs::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
  void UseRoad(const std::string& segments, int count, const std::string& end) {
    sw::test::WriteText(assets.path() / "Settings/RoadGeneratorSettings.json",
                        R"({"settings": {"IsUsingSegments": true},
                            "lvlsCollection": [{"lvlThreshold": 9999, "maxSegments": )" +
                            std::to_string(count) + R"(, "segments": [)" + segments + "]" +
                            (end.empty() ? "" : R"(, "endSegment": ")" + end + "\"") + R"(}],
                            "roadsCollection": []})");
  }
  void Frame() {
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  }

  // The road of every level: a right bend between two straights.
  std::string roadSegments = R"("Segment_Straight", "Segment_BendRight", "Segment_Straight")";
  int roadLength = 3;
  std::string roadEnd;  // the row's finale; empty: the manager's plain end
  sw::test::TempFolder assets, data;
  sw::ScriptedInput input;
  std::unique_ptr<sw::UiSystem> ui;
};

// A road with a police barricade of 10 behind a row of gates.
class BarricadeRunTest : public WholeRunTest {
 protected:
  void SetUp() override {
    roadSegments = R"("Segment_GatesThenBarricade_10", "Segment_Straight")";
    roadLength = 2;
    WholeRunTest::SetUp();
  }
};

// A bend, then a boss of 150 hit points.
class BossBehindBendRunTest : public WholeRunTest {
 protected:
  void SetUp() override {
    roadSegments = R"("Segment_BendRight", "Segment_BendLeft")";
    roadLength = 1;
    roadEnd = "Segment_End_Boss_150";
    WholeRunTest::SetUp();
  }
};

TEST_F(WholeRunTest, DragTheCrowdDownARoadWithABendToTheEnd) {
  for (int i = 0; i < 240; ++i) Frame();  // preloader, switch, start popup
  ASSERT_EQ(sw::SceneManager::GetActiveScene()->name(), "Game");
  PlayerBall* ball = PlayerManager::Instance()->CurrentPlayer();
  ASSERT_NE(ball, nullptr);
  const int startCount = ball->BallsAmmount();
  EXPECT_EQ(startCount, 3);
  sw::Vector3 spawn = ball->transform()->position();
  float startHeading = ball->transform()->eulerAngles().y;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(ball->transform()->position(), spawn) << "the ball waits for the start";

  GamePlayManager::Instance()->StartLvlGame("login_game", false, false);
  sw::Vector2 pointer{270, 300};
  input.Press(pointer);
  float maxSide = 0.0f;
  bool won = false;
  for (int frame = 0; frame < 60 * 40 && !won; ++frame) {
    // Sweep the finger across most of the screen and back, one step a frame.
    pointer.x = 270.0f + 240.0f * std::sin(frame * 0.05f);
    input.MoveTo(pointer);
    Frame();
    ASSERT_TRUE(ball == PlayerManager::Instance()->CurrentPlayer()) << "no respawn mid-run";
    maxSide = std::max(maxSide, std::fabs(ball->LeftRightRig()->localPosition().z));
    // Every member stays on the road: within its half width, at worst on the kerb.
    const float halfRoad = ball->MaxZDeviation() + ball->BoundZOffset();
    for (const auto& member : ball->GroupDisplayer()->SpawnedObjects()) {
      ASSERT_TRUE(member);
      sw::Vector3 local = ball->transform()->InverseTransformPoint(member->transform()->position());
      ASSERT_LT(std::fabs(local.z), halfRoad + 0.5f) << "member off the road at frame " << frame;
      ASSERT_NEAR(member->transform()->position().y, 0.0f, 0.6f) << "member left the ground";
    }
    // A won level asks for the special-skin popup while one is left to earn, else the win popup.
    for (const auto& r : PopUpManager::Instance()->Requests())
      won |= r.popUp == "WinUIPopUp" || r.popUp == "SpecialSkinProgressPopUp";
  }
  input.Release();
  Frame();

  EXPECT_TRUE(won) << "the run reached the end of the road";
  EXPECT_GT(maxSide, 1.0f) << "dragging moved the crowd sideways";
  float turned = std::fmod(ball->transform()->eulerAngles().y - startHeading + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 90.0f, 1.0f) << "the right bend turned the crowd a quarter";
  EXPECT_EQ(ball->BallsAmmount(), startCount) << "nothing on this road changes the count";
  EXPECT_EQ(static_cast<int>(ball->GroupDisplayer()->SpawnedObjects().size()), startCount);
  EXPECT_FALSE(PlayerManager::Instance()->IsGameStarted());
  EXPECT_GT(PlayerManager::Instance()->PlayTimeS(), 1.0f);
  EXPECT_EQ(PlayerManager::Instance()->Wallet().CompletedLvls().size(), 1u);
}

// The crowd fights a barricade of 10 in the narrow strip in front of it;
// once the barricade falls the members wait for its wreck and then walk
// back into the formation as the crowd runs on. From the stop at the
// barricade to two seconds after its fall, no member is ever beyond the
// road's half width (the kerb's outer edge), and the crowd does run on.
TEST_F(BarricadeRunTest, AfterABarricadeTheCrowdRegroupsOnTheRoad) {
  for (int i = 0; i < 240; ++i) Frame();  // preloader, switch, start popup
  ASSERT_EQ(sw::SceneManager::GetActiveScene()->name(), "Game");
  PlayerBall* ball = PlayerManager::Instance()->CurrentPlayer();
  ASSERT_NE(ball, nullptr);
  ball->SetBalls(30);
  GamePlayManager::Instance()->StartLvlGame("login_game", false, false);
  Frame();
  const BarricadeObstacle* barricade = sw::FindObjectOfType<BarricadeObstacle>();
  ASSERT_NE(barricade, nullptr);

  const float halfRoad = ball->MaxZDeviation() + ball->BoundZOffset();
  int stopFrame = -1, fallFrame = -1, runOnFrame = -1, offRoad = 0, memberFrames = 0;
  float widest = 0.0f;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Frame();
    ASSERT_TRUE(ball == PlayerManager::Instance()->CurrentPlayer()) << "no respawn mid-run";
    if (stopFrame < 0 && !ball->IsGameEnabled()) stopFrame = frame;  // at the barricade
    if (stopFrame < 0) continue;
    if (fallFrame < 0 && !barricade->IsInteractable()) fallFrame = frame;
    if (fallFrame >= 0 && runOnFrame < 0 && ball->IsGameEnabled()) runOnFrame = frame;
    if (fallFrame >= 0 && frame > fallFrame + 120) break;
    for (const auto& member : ball->GroupDisplayer()->SpawnedObjects()) {
      if (!member || !member->gameObject()->activeInHierarchy()) continue;
      const float side = std::fabs(ball->transform()->InverseTransformPoint(member->transform()->position()).z);
      widest = std::max(widest, side);
      ++memberFrames;
      if (side > halfRoad) ++offRoad;
    }
  }
  ASSERT_GE(fallFrame, 0) << "the crowd broke the barricade";
  EXPECT_GE(runOnFrame, 0) << "the crowd ran on after the barricade";
  EXPECT_GT(memberFrames, 120 * 10) << "a crowd was left to regroup";
  EXPECT_EQ(offRoad, 0) << "member-frames off the road; widest " << widest << " m from the middle, road " << halfRoad;
}

// A crowd near the cap runs long: its front reaches the bend (the turn's
// trigger) tens of metres before the ball and can reach the boss's segment
// while the ball is still running up to the corner. Here one member of a
// crowd of 900 is there, in the finale's trigger, just as the bend starts the
// turn. The fight must start from the turned ball, and the weak boss fall in
// seconds. (It used to stand for good: the finale's stop replaced the run to
// the corner, the turn never came, the ball ran on the old way beside the
// boss's road and the members, held within its road width, never reached
// the boss.)
TEST_F(BossBehindBendRunTest, ANineHundredCrowdReachingTheBossDuringTheBendBeatsItWithinSeconds) {
  for (int i = 0; i < 240; ++i) Frame();  // preloader, switch, start popup
  ASSERT_EQ(sw::SceneManager::GetActiveScene()->name(), "Game");
  PlayerBall* ball = PlayerManager::Instance()->CurrentPlayer();
  ASSERT_NE(ball, nullptr);
  ball->SetBalls(900);
  for (int i = 0; i < 30; ++i) Frame();  // the crowd spreads out
  ASSERT_EQ(ball->BallsAmmount(), 900);
  const float startHeading = ball->transform()->eulerAngles().y;
  Road* road = RoadManager::Instance()->CurrentRoad();
  auto* boss = dynamic_cast<BossEndSegment*>(road->GetEndSegment());
  const BendSegment* bend = sw::FindObjectOfType<BendSegment>();
  const EndRoadTrigger* finaleTrigger = sw::FindObjectOfType<EndRoadTrigger>();
  ASSERT_TRUE(boss && boss->TargetBoss() && bend && finaleTrigger);
  ASSERT_EQ(boss->TargetBoss()->Health(), 150);

  GamePlayManager::Instance()->StartLvlGame("login_game", false, false);
  bool won = false, lost = false;
  int frame = 0, sentAhead = 0;
  for (; frame < 60 * 30 && !won && !lost; ++frame) {
    // The turn has begun (the ball runs up to the corner): a front member
    // stands in the finale's trigger until the trigger has seen one.
    if (bend->WasTriggered() && finaleTrigger->IsInteractable()) {
      auto& members = ball->GroupDisplayer()->SpawnedObjects();
      ASSERT_FALSE(members.empty());
      members.front()->transform()->SetPosition(finaleTrigger->transform()->position());
      ++sentAhead;
    }
    Frame();
    for (const auto& r : PopUpManager::Instance()->Requests()) {
      won |= r.popUp == "WinUIPopUp" || r.popUp == "SpecialSkinProgressPopUp";
      lost |= r.popUp == "LosePopUp";
    }
  }
  EXPECT_GT(sentAhead, 0) << "a member reached the finale during the turn";
  ASSERT_TRUE(won) << (lost ? "lost" : "no result") << " after " << frame / 60 << " s: the boss has "
                   << boss->TargetBoss()->Health() << " of 150 hit points, " << boss->ZombiesInAttackArea().size()
                   << " members fighting";
  EXPECT_LT(frame, 60 * 20) << "the bend, the fight and the win's delay take under 20 s";
  const float turned =
      std::fabs(std::fmod(ball->transform()->eulerAngles().y - startHeading + 540.0f, 360.0f) - 180.0f);
  EXPECT_NEAR(turned, 90.0f, 1.0f) << "the ball turned with the road";
  EXPECT_GE(ball->BallsAmmount(), 900 - 150 - 100) << "a weak boss takes few members";
}

}  // namespace
