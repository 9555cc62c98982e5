// The whole game for the journey tests: the shipped content on a road table
// the test picks, started from the preloader, played only through what a
// player has: a finger on the screen (a scripted pointer behind the desktop
// input layer, as the app's headless runs have it) and the Enter and Escape
// keys. A journey can quit as the app quits and launch again on the same
// data folder, to see what the saves kept.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/desktop_input.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"
#include "game/core/path_facade.h"
#include "game/levelflow/gameplay_events.h"
#include "game/player/player_manager.h"
#include "game/screens/start_ui_pop_up_controller.h"
#include "game/screens/start_ui_pop_up_model.h"
#include "game/screens/start_ui_pop_up_view.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_buttons.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_screen.h"

namespace journey {

namespace fs = std::filesystem;

/// A road table of one row for every level: `segments` then `endSegment`
/// (empty: the road's own end).
inline std::string RoadTable(const std::string& segments, const std::string& endSegment = "") {
  std::string row = R"({"lvlThreshold": 9999, "maxSegments": 1, "segments": [)" + segments + "]";
  if (!endSegment.empty()) row += R"(, "endSegment": ")" + endSegment + "\"";
  row += "}";
  return R"({"settings": {"IsUsingSegments": true}, "lvlsCollection": [)" + row + R"(], "roadsCollection": []})";
}

class GameJourneyTest : public sw::test::EngineTest {
 protected:
  /// The table the levels are built from; a test sets it before SetUp runs.
  std::string roadTable = RoadTable(R"("Segment_Straight")");
  sw::sdk::AdsMode adsMode = sw::sdk::AdsMode::None;

  void SetUp() override {
    EngineTest::SetUp();
    fs::copy(fs::path(SWARMWAY_SOURCE_DIR) / "assets", assets.path(), fs::copy_options::recursive);
    sw::test::WriteText(assets.path() / "Settings/RoadGeneratorSettings.json", roadTable);
    Launch();
  }
  void TearDown() override {
    sw::Input::SetSource(nullptr);
    FlushDestroys();
    EngineTest::TearDown();
    ui.reset();
    sw::Actions::Clear();
    sw::Time::SetTimeScale(1.0f);
    sw::sdk::Sdk::Reset();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
    sw::Resources::SetRoot(fs::path(SWARMWAY_SOURCE_DIR) / "assets");
  }

  /// Starts the game as the app does and waits out the preloader: the game
  /// scene with its first start screen.
  void Launch() {
    sw::Resources::SetRoot(assets.path());
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    sw::sdk::Sdk::Reset();
    sw::sdk::Sdk::SetAdsMode(adsMode);
    sw::Routines::Install();
    sw::Tweens::Install();
    sw::Screen::SetSize(540, 960);
    sw::Time::SetTimeScale(1.0f);
    ui = std::make_unique<sw::UiSystem>();
    desktop.SetInner(&finger);
    // As the app has it: the steering keys' finger never goes down on the UI.
    desktop.SetPressAllowedQuery([](sw::Vector2 point) {
      sw::UiSystem* system = sw::UiSystem::Instance();
      return !system || !system->Raycast(point);
    });
    sw::Input::SetSource(&desktop);
    content::RegisterGameContent();
    sw::SceneManager::LoadScene(content::kPreloaderSceneIndex);
    ASSERT_TRUE(FramesUntil([] { return Start() != nullptr; }, 600)) << "the first start screen";
    Frames(30);  // popped in
    ASSERT_EQ(sw::SceneManager::GetActiveScene()->name(), "Game");
  }
  /// Quits as the app quits (every component's quit hook, then every object
  /// goes, the savers with them), then launches a fresh game on the same data folder.
  void QuitAndRelaunch() {
    sw::Engine::Get().Shutdown();
    sw::Routines::StopAll();
    sw::Input::SetSource(nullptr);
    ui.reset();
    sw::Engine::Get().Reset();
    sw::Resources::ClearCache();
    Launch();
  }

  /// Runs frames; after each, at most one of the popups the manager holds
  /// (current or queued; not the overlap one, not one fading out) is visible.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      sw::test::Frames(1);
      ExpectOnePopUpVisible();
    }
  }
  void ExpectOnePopUpVisible() {
    PopUpManager* popups = Popups();
    if (!popups || twoPopUpsReported_) return;
    std::vector<PopUpController*> held;
    if (PopUpController* current = popups->CurrentPopUp()) held.push_back(current);
    for (const sw::Ref<PopUpController>& entry : popups->PopUpsQueue())
      if (entry && std::find(held.begin(), held.end(), entry.Get()) == held.end()) held.push_back(entry.Get());
    std::string visible;
    int count = 0;
    for (PopUpController* popUp : held)
      if (popUp->gameObject()->activeInHierarchy()) {
        ++count;
        visible += " " + popUp->gameObject()->name();
      }
    if (count > 1) {
      twoPopUpsReported_ = true;
      ADD_FAILURE() << "frame " << sw::Time::frameCount() << ": popups visible together:" << visible;
    }
  }
  /// Frames until `done` holds (checked before each); false when `maxFrames` ran out.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  /// A key tap (Enter or Escape) and the frame that samples it.
  void Press(sw::Action action) {
    sw::Actions::Inject(action);
    Frames(2);
  }

  /// Presses and releases the finger over the middle of a button, then
  /// waits as a player would before the next tap.
  void Tap(ButtonBase* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->gameObject()->name() << " is hidden";
    sw::test::Tap(finger, button, 1 + 40);  // two quick taps would be the debug menu's double tap
  }
  static sw::Vector2 Centre(ButtonBase* button) {
    sw::Vector2 corners[4];
    button->GetComponent<sw::RectTransform>()->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }
  /// The first button named `name` under `root` (hidden ones too).
  static ButtonBase* FindButton(sw::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    std::vector<ButtonBase*> buttons;
    root->GetComponentsInChildren(buttons, true);
    for (ButtonBase* b : buttons)
      if (b->gameObject()->name() == name) return b;
    return nullptr;
  }
  /// The first button under `root` whose label reads `text`.
  static ButtonBase* FindButtonByLabel(sw::GameObject* root, const std::string& text) {
    if (!root) return nullptr;
    std::vector<ButtonBase*> buttons;
    root->GetComponentsInChildren(buttons, true);
    for (ButtonBase* b : buttons) {
      std::vector<sw::Text*> labels;
      b->gameObject()->GetComponentsInChildren(labels, true);
      for (sw::Text* t : labels)
        if (t->text() == text) return b;
    }
    return nullptr;
  }

  static PopUpManager* Popups() { return PopUpManager::Instance(); }
  static PlayerWallet& Wallet() { return PlayerManager::Instance()->Wallet(); }
  /// The popup on top as a T, or null.
  template <typename T>
  static T* Current() {
    return Popups() ? dynamic_cast<T*>(Popups()->CurrentPopUp()) : nullptr;
  }
  static StartUIPopUpController* Start() { return Current<StartUIPopUpController>(); }
  static bool Running() { return PlayerManager::Instance() && PlayerManager::Instance()->IsGameStarted(); }

  /// PLAY on the start screen, through the finger; the run is under way after it.
  void TapPlay() {
    StartUIPopUpController* start = Start();
    ASSERT_NE(start, nullptr) << "no start screen to press PLAY on";
    Tap(FindButton(start->gameObject(), "PlayButton"));
    ASSERT_TRUE(Running()) << "PLAY started the level";
  }

  bool twoPopUpsReported_ = false;
  sw::test::TempFolder assets, data;
  sw::ScriptedInput finger;
  sw::DesktopInput desktop;
  std::unique_ptr<sw::UiSystem> ui;
};

/// Counts the coins the crowd picks up on the road.
class PickupCounter {
 public:
  PickupCounter() {
    if (GameplayEvents* events = GameplayEvents::Instance())
      collected_ = events->OnCollectMoney.Subscribe([this](sw::Vector3, int coins) { total_ += coins; });
  }
  int Total() const { return total_; }

 private:
  int total_ = 0;
  sw::ScopedConnection collected_;
};

}  // namespace journey
