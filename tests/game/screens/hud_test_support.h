// The whole game for the HUD and popup tests: the shipped content with a
// road table of one short road closed by a boss (so the freeze offer has a
// boss to freeze), started from the preloader into the game scene, played
// by a scripted pointer. The outside services are the local stand-ins, in
// the ads mode a test asks for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "engine/sdk/local_simulation.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"
#include "game/core/path_facade.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"
#include "game/screens/game_hud.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_buttons.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_screen.h"

namespace hud_test {

namespace fs = std::filesystem;

class GameScreensTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The shipped assets, with a road table of its own.
    fs::copy(fs::path(SWARMWAY_SOURCE_DIR) / "assets", assets.path(), fs::copy_options::recursive);
    sw::test::WriteText(assets.path() / "Settings/RoadGeneratorSettings.json", R"({
      "settings": {"IsUsingSegments": true},
      "lvlsCollection": [{"lvlThreshold": 9999, "maxSegments": 1, "endSegment": "Segment_End_Boss",
                          "segments": ["Segment_Straight"]}],
      "roadsCollection": []})");
    sw::Resources::SetRoot(assets.path());
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    sw::sdk::Sdk::Reset();
    sw::sdk::Sdk::SetAdsMode(adsMode);
    sw::Routines::Install();
    sw::Tweens::Install();
    sw::Screen::SetSize(540, 960);
    ui = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input);
    content::RegisterGameContent();
    sw::SceneManager::LoadScene(content::kPreloaderSceneIndex);
    Frames(240);  // the preloader, the switch, the start screen
    ASSERT_EQ(sw::SceneManager::GetActiveScene()->name(), "Game");
    ASSERT_NE(PlayerManager::Instance(), nullptr);
    ASSERT_NE(Hud(), nullptr);
  }
  void TearDown() override {
    sw::Input::SetSource(nullptr);
    FlushDestroys();
    EngineTest::TearDown();
    ui.reset();
    sw::sdk::Sdk::Reset();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
    sw::Resources::SetRoot(fs::path(SWARMWAY_SOURCE_DIR) / "assets");
  }

  static void Frames(int n) { sw::test::Frames(n); }
  /// Presses and releases the pointer over a button, as a finger would.
  void Tap(ButtonBase* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->gameObject()->name() << " is hidden";
    // A player's next tap comes later: two quick ones are the debug menu's double tap.
    sw::test::Tap(input, button, 1 + 40);
  }
  /// The first button named `name` under `root` (the game's buttons carry their text as name).
  static ButtonBase* FindButton(sw::GameObject* root, const std::string& name) {
    std::vector<ButtonBase*> buttons;
    root->GetComponentsInChildren(buttons, true);
    for (ButtonBase* b : buttons)
      if (b->gameObject()->name() == name) return b;
    return nullptr;
  }

  static GameHudController* Hud() { return sw::FindObjectOfType<GameHudController>(true); }
  static GameHudView* HudView() { return Hud() ? Hud()->GetView<GameHudView>() : nullptr; }
  static bool HudVisible() { return Hud() && Hud()->gameObject()->activeInHierarchy(); }
  static PlayerWallet& Wallet() { return PlayerManager::Instance()->Wallet(); }
  static PopUpManager* Popups() { return PopUpManager::Instance(); }
  /// What PLAY does: the start screen goes and the run starts.
  void StartLevel() {
    if (PopUpController* start = Popups()->CurrentPopUp(); dynamic_cast<IStartUIPopUp*>(start)) start->ClosePopUp();
    GamePlayManager::Instance()->StartLvlGame("login_game", false, false);
    Frames(30);  // the start screen fades away
  }
  /// The latest request of `popUp`, or an empty one.
  static PopUpRequest LastRequest(const std::string& popUp) {
    PopUpRequest found;
    for (const PopUpRequest& r : Popups()->Requests())
      if (r.popUp == popUp) found = r;
    return found;
  }
  /// Every line of the local analytics file holding `text`.
  static std::vector<std::string> AnalyticsLines(const std::string& text) {
    std::vector<std::string> lines;
    std::ifstream in(sw::sdk::OutsideServicesDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
  }
  fs::path ProgressFolder() const { return data.path() / "GameSave" / "Progress"; }

  sw::sdk::AdsMode adsMode = sw::sdk::AdsMode::Ready;
  sw::test::TempFolder assets, data;
  sw::ScriptedInput input;
  std::unique_ptr<sw::UiSystem> ui;
};

}  // namespace hud_test
