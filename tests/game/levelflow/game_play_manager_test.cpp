/*
 * Checks the order in which the level flow calls the managers, raises its events and asks for
 * popups. All of them write to one global trace, so an entry's place in it is its place in time.
 * The fixture spawns a root that creates the event hub and the managers, and only then subscribes
 * to the flow and the popup manager. Each test calls the flow or sends a report through the hub
 * and compares the trace. Tests that act twice clear it in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "game/core/game_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/levelflow/i_game_events.h"
#include "game/ui/pop_up_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/register_manager.h"

namespace {
std::vector<std::string> gTrace;
}

// Takes part in every level transition and writes down what it was asked.
class LevelRecorder : public ManagerSingletonBase<LevelRecorder>, public IGameEvents, public ISuccessEffects {
 public:
  // The "mgr." prefix tells a manager being called from the flow's own event for the same step, so
  // both can be placed in the trace.
  void LoadNextLvl() override { gTrace.push_back("mgr.LoadNextLvl"); }
  void RestartLvl() override { gTrace.push_back("mgr.RestartLvl"); }
  void StopLvlGame() override { gTrace.push_back("mgr.StopLvlGame"); }
  void StartLvlGame() override { gTrace.push_back("mgr.StartLvlGame"); }
  // Comes from a second interface on the same manager, which shows where the success effects fall
  // between the result and the popup.
  void DoSuccessCameraVFX() override { gTrace.push_back("vfx"); }
};

namespace {

using ::testing::ElementsAre;

class GamePlayManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gTrace.clear();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/game_core/debug");
    // The names must be registered before the root spawns, because the root's two collections
    // refer to the managers by these names.
    sw::test::RegisterManager<GameplayEvents>("GameplayEvents");
    sw::test::RegisterManager<LevelRecorder>("LevelRecorder");
    sw::test::RegisterManager<PopUpManager>("PopUpManager");
    sw::test::RegisterManager<GamePlayManager>("GamePlayManager");
    sw::Templates::Register("Root", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("Root", parent);
      auto* root = go->AddComponent<GameManager>();
      root->eventsCollection = {{"GameplayEvents"}};
      root->managersCollection = {{"LevelRecorder"}, {"PopUpManager"}, {"GamePlayManager"}};
      return go;
    });
    sw::Templates::Spawn("Root");
    flow = GamePlayManager::Instance();
    // A failure here ends SetUp before Listen uses the pointer, and the test body is then not run.
    ASSERT_NE(flow, nullptr);
    Listen();
  }
  void TearDown() override {
    // The subscriptions end while the flow and the popup manager still exist, before the engine
    // takes them down.
    connections.clear();
    EngineTest::TearDown();
    sw::Templates::Clear();
    // The resource root is global, so it goes back to the game's assets for the tests that follow.
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
  void Listen() {
    // Builds a listener that owns a copy of its text, since it is called long after this function
    // has returned.
    auto note = [](std::string what) { return [what] { gTrace.push_back(what); }; };
    connections.emplace_back(flow->OnLvlUpdate.Subscribe(note("OnLvlUpdate")));
    connections.emplace_back(flow->OnGameStart.Subscribe(note("OnGameStart")));
    connections.emplace_back(flow->OnGameStop.Subscribe(note("OnGameStop")));
    connections.emplace_back(flow->OnLvlReset.Subscribe(note("OnLvlReset")));
    connections.emplace_back(flow->OnLvlFailed.Subscribe(note("OnLvlFailed")));
    connections.emplace_back(
        flow->OnLvlFailDetail.Subscribe([](std::string s) { gTrace.push_back("OnLvlFailDetail(" + s + ")"); }));
    connections.emplace_back(
        flow->OnLvlSuccess.Subscribe([](int n) { gTrace.push_back("OnLvlSuccess(" + std::to_string(n) + ")"); }));
    connections.emplace_back(flow->OnLvlStartDetail.Subscribe([](std::string s, bool ad, bool restart) {
      gTrace.push_back("OnLvlStartDetail(" + s + "," + std::to_string(ad) + "," + std::to_string(restart) + ")");
    }));
    // The popup's name is followed by its source in brackets, so a request without a source reads
    // "popup:WinUIPopUp()".
    connections.emplace_back(PopUpManager::Instance()->OnPopUpRequested.Subscribe(
        [](const PopUpManager::Request& r) { gTrace.push_back("popup:" + r.popUp + "(" + r.source + ")"); }));
  }

  GamePlayManager* flow = nullptr;
  std::vector<sw::ScopedConnection> connections;
};

TEST_F(GamePlayManagerTest, StartCallsManagersThenDetailThenStart) {
  flow->StartLvlGame("next_level", true, false);
  // The two flags are printed as numbers: true, false becomes "1,0", the advert flag first and the
  // restart flag second.
  EXPECT_THAT(gTrace, ElementsAre("mgr.StartLvlGame", "OnLvlStartDetail(next_level,1,0)", "OnGameStart"));
}

TEST_F(GamePlayManagerTest, SuccessStopsFirstThenRecordsThenEffectsThenPopup) {
  flow->LvlSuccess(3);
  // The run stops before the result is announced, so listeners to the success find the game
  // already halted. The popup comes last, after the effects.
  EXPECT_THAT(gTrace, ElementsAre("mgr.StopLvlGame", "OnGameStop", "OnLvlSuccess(3)", "vfx", "popup:WinUIPopUp()"));
  // A special skin still to be offered comes first instead: SpecialSkinTest
  // runs that on the real skin catalogue.
}

TEST_F(GamePlayManagerTest, FailureStopsRequestsLosePopupThenReports) {
  flow->LvlFailed("refresh_level_button");
  // The order differs from a win: the popup is requested before the failure is reported, and the
  // detailed event comes before the plain one.
  EXPECT_THAT(gTrace, ElementsAre("mgr.StopLvlGame", "OnGameStop", "popup:LosePopUp(refresh_level_button)",
                                  "OnLvlFailDetail(refresh_level_button)", "OnLvlFailed"));
}

TEST_F(GamePlayManagerTest, ResetRaisesUpdateBeforeResetAndNextLevelOnlyUpdate) {
  flow->ResetLvl();
  // A reset raises the same update as a new level and then its own event, so listeners to the
  // reset run after those to the update.
  EXPECT_THAT(gTrace, ElementsAre("mgr.RestartLvl", "OnLvlUpdate", "OnLvlReset"));
  gTrace.clear();
  flow->LoadNextLvl();
  EXPECT_THAT(gTrace, ElementsAre("mgr.LoadNextLvl", "OnLvlUpdate"));
}

TEST_F(GamePlayManagerTest, WallStopWithNoWallFailsAndWithOneSucceeds) {
  GameplayEvents* hub = GameplayEvents::Instance();
  // Zero and one are the two sides of the rule: no broken wall is a loss, and a single one is
  // already a win. Only the entry that tells them apart is looked for, since the full order has
  // its own tests.
  hub->NotifyBallStopOnWall(0);
  EXPECT_THAT(gTrace, ::testing::Contains("OnLvlFailDetail(fail)"));
  gTrace.clear();
  hub->NotifyBallStopOnWall(1);
  EXPECT_THAT(gTrace, ::testing::Contains("OnLvlSuccess(1)"));
}

// A broken wall is news for its listeners only: the level goes on (no stop,
// no result, no popup), with or without anyone listening.
TEST_F(GamePlayManagerTest, ABrokenWallReachesItsListenersAndLeavesTheLevelAlone) {
  GameplayEvents* hub = GameplayEvents::Instance();
  hub->NotifyBallBreakWall();  // nobody listens yet
  EXPECT_TRUE(gTrace.empty()) << "the trace holds every flow event and popup request";

  int heard = 0;
  auto listener = hub->OnBallBreakWall.Subscribe([&] { ++heard; });
  hub->NotifyBallBreakWall();
  hub->NotifyBallBreakWall();
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(gTrace.empty());
}

TEST_F(GamePlayManagerTest, ContentLoadingStopsTheRunAndAsksForTheStartPopup) {
  flow->LoadContent();
  EXPECT_THAT(gTrace, ElementsAre("mgr.StopLvlGame", "OnGameStop", "popup:StartUIPopUp(login_game)"));
  // The trace text leaves out the restart flag, so it is read from the newest request the popup
  // manager holds.
  EXPECT_FALSE(PopUpManager::Instance()->Requests().back().wasRestart);
}

TEST_F(GamePlayManagerTest, DisabledFlowNoLongerHearsTheWalls) {
  // Switching the object off must end its subscription to the hub. Two walls would otherwise count
  // as a win and fill the trace.
  flow->gameObject()->SetActive(false);
  GameplayEvents::Instance()->NotifyBallStopOnWall(2);
  EXPECT_TRUE(gTrace.empty());
}

}  // namespace
