// The game's cheats in the whole game, started headless through the
// preloader: the console comes from the root manager's debug-only list, and
// each cheat run through it changes what the player would see.
#include <gtest/gtest.h>

#include <stdlib.h>  // Required for: setenv()

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/platform/os_bridge.h"
#include "engine/platform/paths.h"
#include "engine/render/debug_gui.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/cheats/debug_log_console.h"
#include "game/cheats/game_cheats.h"
#include "game/cheats/tav_cheats_manager.h"
#include "game/cheats/tav_cheats_settings.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/core/path_facade.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/pop_up_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs cheats by method name against a game that is ticked by hand. SetUp installs the routines,
// tweens, UI and scripted input before it loads the preloader, then ticks until the game scene is
// up. From there a test calls Run, which looks the cheat up in the console's categories and passes
// it to UseCheat, and reads the result from the wallet, the ball, the popups or the log viewer.
// Much of this state is static or reached through singletons, so TearDown puts back the input
// source, paths and settings.
class GameCheatsTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    setenv("SWARMWAY_TEST", "1", 1);  // a debug run: the root spawns its debug-only list
    EngineTest::SetUp();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    TAVCheatsSettings::ResetInstance();
    // The data folder changes before the path facade is reset and the scene loads, so start-up
    // code that asks for it gets this test's temporary folder.
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    sw::Routines::Install();
    sw::Tweens::Install();
    ui = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input);
    content::RegisterGameContent();
    sw::SceneManager::LoadScene(content::kPreloaderSceneIndex);
    // 240 frames of 1/60 s make four seconds of game time.
    for (int i = 0; i < 240; ++i) Frame();  // preloader, switch, start popup
  }
  void TearDown() override {
    // The engine holds a plain pointer to the fixture's `input`, so it is cleared before that
    // member goes.
    sw::Input::SetSource(nullptr);
    FlushDestroys();
    EngineTest::TearDown();
    // The UI system is released only after the engine teardown, so it outlives the objects torn
    // down there.
    ui.reset();
    sw::DebugGui::Shutdown();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
    TAVCheatsSettings::ResetInstance();
  }
  void Frame() {
    // Input is sampled before the tick, so a press scripted just before Frame() is seen by that
    // same frame.
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  }
  /// Runs the cheat of that method through the console, as its row's button does.
  void Run(const std::string& method, std::vector<CheatValue> values = {}) {
    TAVCheatsManager* manager = TAVCheatsManager::Instance();
    // A fatal assertion leaves only this helper, not the test that called it; the checks after Run
    // still execute.
    ASSERT_NE(manager, nullptr);
    for (const CheatCategory& category : manager->CategoriesCollection())
      for (const CheatInfo& cheat : category.CheatsCollection())
        if (cheat.CachedInfo()->name == method && cheat.CachedInfo()->containerName == "GameCheats") {
          // The first match wins, and both method name and container must agree, so a cheat of the
          // same name in another container is passed over.
          manager->UseCheat(&cheat, values);
          return;
        }
    FAIL() << method << " is not among the console's cheats";
  }
  static PlayerWallet& Wallet() { return PlayerManager::Instance()->Wallet(); }

  // Members are destroyed in reverse order, so the temporary folder is removed last.
  sw::test::TempFolder data;
  sw::ScriptedInput input;
  std::unique_ptr<sw::UiSystem> ui;
};

TEST_F(GameCheatsTest, TheConsoleComesFromTheDebugOnlyListWithTheGamesCheatsInOrder) {
  ASSERT_EQ(sw::SceneManager::GetActiveScene()->name(), "Game");
  TAVCheatsManager* manager = TAVCheatsManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->transform()->parent(), nullptr);
  // The console's parent must carry the GameManager singleton itself, which shows that the root
  // manager spawned it.
  EXPECT_EQ(manager->transform()->parent()->gameObject()->GetComponent<GameManager>(), GameManager::Instance());
  std::vector<std::string> other, wallet;
  for (const CheatCategory& category : manager->CategoriesCollection())
    for (const CheatInfo& cheat : category.CheatsCollection()) {
      // Cheats from other containers may share these categories and are left out of the
      // comparison.
      if (cheat.CachedInfo()->containerName != "GameCheats") continue;
      if (category.Equals("Other")) other.push_back(cheat.CheatName());
      if (category.Equals(GameCheats::WALLET_CATEGORY)) wallet.push_back(cheat.CheatName());
    }
  // Whole vectors are compared, so an added, renamed or reordered cheat in this category fails
  // here until the list is updated.
  EXPECT_EQ(other, (std::vector<std::string>{"Show Wheel Pop Up Cheat", "Add Free Spins Cheat", "Win Lvl Cheat",
                                             "Add Balls Cheat", "Test Vibrations Cheat", "Test Vibrations Native Cheat",
                                             "God Mode Cheat", "Toggle Show Debug Console"}));
  EXPECT_EQ(wallet, (std::vector<std::string>{"Reset Player Wallet", "Add Coins Cheat", "Add Points Cheat"}));
}

TEST_F(GameCheatsTest, WalletCheatsChangeCoinsSpinsPointsAndResetKeepsListeners) {
  // Balances are compared with a reading taken first, so the test does not depend on what a new
  // wallet starts with.
  const int coins = Wallet().Coins();
  Run("AddCoinsCheat", {250});
  EXPECT_EQ(Wallet().Coins(), coins + 250);
  const int spins = Wallet().FreeSpins();
  // Run without values passes an empty list, and the cheat is expected to add one spin.
  Run("AddFreeSpinsCheat");
  EXPECT_EQ(Wallet().FreeSpins(), spins + 1);

  sw::ScopedLogCapture log;
  Run("AddPointsCheat", {5});
  EXPECT_TRUE(log.Contains("No completed level")) << "no level won yet: nothing to change";

  // A level has to be running before it can be won; the frames on either side let the start and
  // the win take effect.
  GamePlayManager::Instance()->StartLvlGame("login_game", false, false);
  Frame();
  Run("WinLvlCheat");
  Frame();
  ASSERT_EQ(Wallet().CompletedLvls().size(), 1u) << "the cheat wins the level";
  EXPECT_EQ(Wallet().CompletedLvls().back().breakedWalls, 10);
  EXPECT_FALSE(PlayerManager::Instance()->IsGameStarted()) << "the run stopped";
  Run("AddPointsCheat", {777});
  EXPECT_EQ(Wallet().CompletedLvls().back().score, 777);
  // With one completed level, the total is that level's score.
  EXPECT_EQ(Wallet().GetTotalScore(), 777);

  // Starts at -1, which none of the expected balances equals, so reading 0 after the reset proves
  // the callback ran.
  int heard = -1;
  // Declared after `heard`, the connection is dropped first, so the callback cannot write to a
  // variable that is gone.
  sw::ScopedConnection listener = Wallet().OnCoinsChange.Subscribe([&](int balance) { heard = balance; });
  Run("ResetPlayerWallet");
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_EQ(Wallet().FreeSpins(), 0);
  EXPECT_TRUE(Wallet().CompletedLvls().empty());
  EXPECT_EQ(Wallet().MaxLvlNo(), 0) << "as a newly made wallet";
  EXPECT_EQ(heard, 0) << "the wallet's listeners still hear it";
  // From a balance of 0, adding 3 must report 3, which shows the subscription outlived the reset.
  Run("AddCoinsCheat", {3});
  EXPECT_EQ(heard, 3);
}

TEST_F(GameCheatsTest, PlayerCheatsAddMembersAndGodModeSurvivesAKill) {
  PlayerBall* ball = PlayerManager::Instance()->CurrentPlayer();
  ASSERT_NE(ball, nullptr);
  const int count = ball->BallsAmmount();
  Run("AddBallsCheat", {5});
  EXPECT_EQ(ball->BallsAmmount(), count + 5);

  GamePlayManager::Instance()->StartLvlGame("login_game", false, false);
  Frame();
  Run("GodModeCheat", {true});
  EXPECT_TRUE(ball->d_IsGodMode());
  ball->OnKill();
  EXPECT_TRUE(ball->IsAlive()) << "a kill does nothing in god mode";
  Run("GodModeCheat", {false});
  EXPECT_FALSE(ball->d_IsGodMode());
  // The same call as before, now with god mode off, proves that the mode was what kept the ball
  // alive.
  ball->OnKill();
  EXPECT_FALSE(ball->IsAlive());
}

TEST_F(GameCheatsTest, TheWheelVibrationsAndLogViewerCheats) {
  Run("ShowWheelPopUpCheat");
  bool wheel = false;
  // The whole list is searched because other popups may have been requested too.
  for (const auto& r : PopUpManager::Instance()->Requests()) wheel |= r.popUp == "WheelPopUp";
  EXPECT_TRUE(wheel) << "the wheel popup was asked for";

  // The flag is static and outlives this test, so it is read first, and toggling twice returns it
  // to that value.
  const bool gesture = DebugLogConsole::IsGestureEnabled();
  Run("ToggleShowDebugConsole");
  EXPECT_EQ(DebugLogConsole::IsGestureEnabled(), !gesture);
  Run("ToggleShowDebugConsole");
  EXPECT_EQ(DebugLogConsole::IsGestureEnabled(), gesture);

  // The recorder is declared before its installer, so it is uninstalled before it is destroyed.
  sw::RecordingOsBridge phone;
  sw::ScopedOsBridge installed(&phone);
  Run("TestVibrationsNativeCheat", {250});
  ASSERT_EQ(phone.Names("CallMethod"), (std::vector<std::string>{"getSystemService", "vibrate"}));
  const auto& vibrate = phone.calls().back();
  ASSERT_EQ(vibrate.args.size(), 1u);
  // std::get throws if the argument is held as another type, so this checks the integer width as
  // well as the value.
  EXPECT_EQ(std::get<int64_t>(vibrate.args[0]), 250) << "milliseconds as the OS's 64-bit integer";
  // Without clearing, the vibrate call of the previous cheat would satisfy the next check.
  phone.Clear();
  Run("TestVibrationsCheat");
  bool vibrated = false;
  for (const auto& call : phone.calls()) vibrated |= call.name == "vibrate";
  EXPECT_TRUE(vibrated) << "the default vibration reaches the device";
}

TEST_F(GameCheatsTest, TheOpenMenuKeepsPressesOffTheGameBehindIt) {
  TAVCheatsManager* manager = TAVCheatsManager::Instance();
  ASSERT_NE(manager, nullptr);
  // Screen y grows upwards: 960 - 100 = 860 is 100 below the top edge.
  const sw::Vector2 onMenu{100.0f, 960.0f - 100.0f};  // near the top left, where the window opens
  manager->ShowGUI();
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_NE(manager->CurrentCheatGUI(), nullptr);
  sw::UiSystem::Hit hit = ui->Raycast(onMenu);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.graphic->gameObject()->name(), "PointerBlocker");
  manager->HideGUI();
  Frame();
  hit = ui->Raycast(onMenu);
  // Something else may lie under the point, or nothing at all; only the blocker is ruled out.
  EXPECT_FALSE(hit && hit.graphic->gameObject()->name() == "PointerBlocker") << "closed, the blocker goes too";
}

TEST_F(GameCheatsTest, TheLogViewerOpensOnItsGestureOnlyWhileItIsEnabled) {
  DebugLogConsole* console = sw::FindObjectOfType<DebugLogConsole>();
  ASSERT_NE(console, nullptr);
  DebugLogConsole::SetGestureEnabled(true);
  // Each pointer state gets its own frame, so the drag from y 950 down to 500 is sampled as press,
  // move and release.
  auto swipeDown = [&] {
    input.Press({270, 950});
    Frame();
    input.MoveTo({270, 500});
    Frame();
    input.Release();
    Frame();
  };
  swipeDown();
  EXPECT_TRUE(console->IsOpen());
  sw::Log::Info("a line for the viewer");
  EXPECT_EQ(console->Lines().back().text, "a line for the viewer");
  // The same swipe closes an open viewer, so it is closed again before the disabled gesture is
  // tried.
  swipeDown();
  EXPECT_FALSE(console->IsOpen());
  DebugLogConsole::SetGestureEnabled(false);
  swipeDown();
  EXPECT_FALSE(console->IsOpen()) << "the gesture is off";
  DebugLogConsole::SetGestureEnabled(true);
}

}  // namespace
