// Progress reaches the save file at each level's result and when the next
// level is loaded, so a crash between two quits loses at most the level
// being played. A small game: the root manager with the save, lifecycle,
// road, player, popup and level-flow managers, a preloader scene (0) and a
// game scene (1).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "game/core/game_manager.h"
#include "game/core/path_facade.h"
#include "game/core/save_load_manager.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/player/player_manager.h"
#include "game/road/road_content.h"
#include "game/ui/pop_up_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/register_manager.h"
#include "tests/support/temp_folder.h"

namespace {

using sw::test::RegisterManager;

// Fixture that builds the app from templates, so that loading a scene spawns the root manager and
// the tests can work through the managers' `Instance()` calls. What they check is the file on
// disk, or the wallet after a restart, since a value held only in memory proves nothing about
// saving.
class LevelResultSavesTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Routines::Install();
    sw::Paths::SetDataDir(data_.path());
    PathFacade::Reset();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    content::RegisterRoadContent();
    content::RegisterPlayerContent();
    RegisterManager<GameplayEvents>("GameplayEvents");
    RegisterManager<SaveLoadManager>("SaveLoadManager");
    RegisterManager<AppLifecycleManager>("AppLifecycleManager");
    RegisterManager<PopUpManager>("PopUpManager");
    RegisterManager<GamePlayManager>("GamePlayManager");
    // The player manager needs its template before it loads content; without a spawned player
    // there would be no crowd to count a win's reward from.
    RegisterManager<PlayerManager>(
        "PlayerManager", [](PlayerManager& m) { m.playerTemplate = sw::Template{content::kPlayerTemplateName}; });
    sw::Templates::Register("GameManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("GameManager", parent);
      auto* root = go->AddComponent<GameManager>();
      root->eventsCollection = {{"GameplayEvents"}};
      root->managersCollection = {{"SaveLoadManager"}, {"AppLifecycleManager"}, {"RoadManager"},
                                  {"PlayerManager"},   {"PopUpManager"},        {"GamePlayManager"}};
      return go;
    });
    sw::SceneManager::Register(0, "Preloader", [](sw::Scene&) { sw::Templates::Spawn("GameManager"); });
    sw::SceneManager::Register(1, "Game", [](sw::Scene&) { sw::Templates::Spawn("GameManager"); });
  }
  void TearDown() override {
    // The engine goes down first: its reset acts as a quit, which can write a save, so the data
    // folder must still be the test's own at that moment.
    EngineTest::TearDown();
    sw::Templates::Clear();
    PathFacade::Reset();
    sw::Paths::SetDataDir({});
  }

  // Starts the app as a player would: preloader, one frame for the root manager to come up, then
  // the timed switch to the game scene. A failed ASSERT in here ends only this helper, not the
  // calling test.
  void EnterGame() {
    sw::SceneManager::LoadScene(0);
    Step();
    GameManager::Instance()->LoadTargetScene(GAME);
    StepSeconds(2.5);
    ASSERT_EQ(GameManager::Instance()->ActualSetScene(), GAME);
    ASSERT_TRUE(PlayerManager::Instance()->IsLoaded());
  }

  /// The wallet as the file holds it now; null when there is no readable file.
  std::unique_ptr<PlayerManagerMemento> Saved() {
    // A missing file is reported in the log, and the first check expects just that; the capture
    // takes the message for this scope.
    sw::ScopedLogCapture quiet;
    return SaveLoadManager::Instance()->GetSavedManagerMemento<PlayerManagerMemento>(
        "PlayerManager", PathFacade::CurrentPath().ProgressDataSavePath());
  }
  PlayerWallet& Wallet() { return PlayerManager::Instance()->Wallet(); }

  // One folder for the whole test, so an app restarted inside a test finds the save of its earlier
  // run.
  sw::test::TempFolder data_;
};

// The steps share one running game and build on each other, so their order matters: the coins in
// the file go 0 + 5 = 5, stay 5, then 5 + 7 = 12.
TEST_F(LevelResultSavesTest, EachResultAndTheNextLevelReachTheFileAtOnce) {
  EnterGame();
  GamePlayManager* flow = GamePlayManager::Instance();
  ASSERT_EQ(Saved(), nullptr) << "a first start has no file yet";

  struct Step {
    const char* name;
    std::function<void()> act;
    size_t completed;
    int level;
    int coins;
  };
  const Step steps[] = {
      {"a won level",
       [&] {
         // A win adds a completed level but leaves the level number at 1; only loading the next
         // level moves it to 2.
         Wallet().AddCoins(5);
         flow->StartLvlGame("login_game", false, false);
         flow->LvlSuccess(3);
       },
       1, 1, 5},
      {"the next level", [&] { flow->LoadNextLvl(); }, 1, 2, 5},
      {"a lost level",
       [&] {
         Wallet().AddCoins(7);
         flow->StartLvlGame("next_level", false, false);
         flow->LvlFailed("fail");
       },
       1, 2, 12},
      {"a replay is no result",
       [&] {
         // The wallet now holds 13 coins while the file must still say 12, which shows that a
         // replay writes nothing.
         Wallet().AddCoins(1);
         flow->ResetLvl();
       },
       1, 2, 12},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    std::unique_ptr<PlayerManagerMemento> saved = Saved();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->SavedWallet().completedLvls.size(), s.completed);
    EXPECT_EQ(saved->SavedWallet().currentLvlNo, s.level);
    EXPECT_EQ(saved->SavedWallet().coins, s.coins);
  }
}

TEST_F(LevelResultSavesTest, AWinLeftOnTheWinScreenIsClaimedOnceAtTheNextStart) {
  struct Case {
    const char* name;
    bool claimOnTheWinScreen;
  };
  for (const Case c : {Case{"quit on the win screen", false}, Case{"claimed, then quit", true}}) {
    SCOPED_TRACE(c.name);
    EnterGame();
    GamePlayManager* flow = GamePlayManager::Instance();
    Wallet().AddCoins(10);
    flow->StartLvlGame("login_game", false, false);
    const int crowd = PlayerManager::Instance()->CurrentPlayer()->BallsAmmount();
    ASSERT_GT(crowd, 0);
    flow->LvlSuccess(3);
    // The expected reward follows the crowd counted before the win, not the 3 given to LvlSuccess.
    // The cast drops the fraction, so a product of 7.5 would pay 7.
    const int reward = static_cast<int>(PlayerManager::Instance()->winRewardPerUnit * static_cast<float>(crowd));
    if (c.claimOnTheWinScreen) {
      Wallet().AddCoins(reward);  // what the win screen pays
      flow->LoadNextLvl();
    }
    sw::Engine::Get().Reset();  // a quit; a kill leaves the win's own save, which holds the same

    // Opened after the quit, so that only messages of the next start are searched.
    sw::ScopedLogCapture capture;
    EnterGame();
    EXPECT_EQ(Wallet().CompletedLvls().size(), 1u);
    EXPECT_EQ(Wallet().CurrentLvlNo(), 2) << "the level number follows the won levels";
    EXPECT_EQ(Wallet().Coins(), 10 + reward) << "the reward is paid once";
    EXPECT_EQ(capture.Contains("was not claimed"), !c.claimOnTheWinScreen);
    EXPECT_EQ(Wallet().UnclaimedWinLvlNo(), 0);
    sw::Engine::Get().Reset();
    EnterGame();
    EXPECT_EQ(Wallet().CurrentLvlNo(), 2) << "a second start claims nothing more";
    EXPECT_EQ(Wallet().Coins(), 10 + reward);
    sw::Engine::Get().Reset();
    // The second case must begin as a first start; a save left here would bring its coins and won
    // level along.
    std::filesystem::remove_all(data_.path() / "GameSave");
    PathFacade::Reset();
  }
}

}  // namespace
