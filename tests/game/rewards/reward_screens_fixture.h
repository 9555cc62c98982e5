// The reward screens on the real popup manager, player manager, skin
// manager, audio manager and ad gateway, with the ad SDK played by the test
// (it says whether a rewarded ad is ready and raises the reward) and the
// analytics events kept.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/ui_system.h"
#include "game/core/save_load_manager.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/toast_strategy.h"
#include "game/skins/units_manager.h"
#include "game/skins/units_settings.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_buttons.h"
#include "tests/support/fake_sdks.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_screen.h"

namespace reward_test {

using fakes::FakeAnalytics;
using fakes::FakeMediation;

// Builds a small running game for the reward screen tests and drives it frame by frame. SetUp
// installs the fake ad and analytics services first, then creates the managers, runs one frame and
// announces the ad SDK as initialized, so each step finds what it depends on in place. Tests
// change the wallet, tap buttons, raise rewards and advance frames, then read the managers and the
// collected toasts. The catalogue and the very short sounds made here stay in the fixture, because
// the managers receive their addresses. TearDown detaches what points into the fixture before its
// members go away.
inline SoundTemplate Tiny(const std::string& name, bool exclusive) {
  SoundTemplate t;
  t.name = name;
  t.isExclusive = exclusive;
  SynthNote note;
  note.duration = 0.05f;
  t.clip.notes = {note};
  return t;
}

/// A catalogue of two default skins, three for sale and two special skins
/// (3 levels, then 1 level).
inline UnitsSettings TestCatalogue() {
  UnitsSettings s;
  s.unitSkinsCollection = {{11, "Sunny", true, {}},
                           {12, "Mint", true, {}},
                           {21, "Rose", false, {}},
                           {22, "Sky", false, {}},
                           {23, "Coal", false, {}}};
  const UnitSkinDefinition* special = s.AddSpecialOnlySkin({91, "Star", false, {}});
  // Entry [2] is Rose, id 21, so special skin 502 shares its definition with a skin that is also
  // for sale. The address is taken after the list has been filled.
  s.specialSkinsCollection = {{501, 3, special}, {502, 1, &s.unitSkinsCollection[2]}};
  return s;
}

class RewardScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sw::Engine::Get().Reset();
    sw::Screen::SetSize(540, 960);
    sw::Routines::Install();
    sw::Tweens::Install();
    ui = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input);
    sw::Paths::SetDataDir(data.path());
    sw::sdk::Sdk::Reset();
    auto mediation = std::make_unique<FakeMediation>();
    mediation->initialized = true;
    // Install takes over the unique_ptr, so the plain pointer has to be saved before the move. The
    // same goes for the analytics fake below.
    ads = mediation.get();
    sw::sdk::Sdk::Install(std::move(mediation));
    auto analyticsService = std::make_unique<FakeAnalytics>();
    analyticsService->config.fetchSucceeds = false;
    analytics = analyticsService.get();
    sw::sdk::Sdk::Install(std::move(analyticsService));

    catalogue = TestCatalogue();
    catalogue.PaintPictures(sw::SpriteAtlas::Get());
    audioContainer.audioCollection = {{AudioLabel::WHEEL_CLICK, Tiny("TestTick", true)},
                                      {AudioLabel::WHEEL_WIN, Tiny("TestWheelWin", false)}};

    popups = sw::GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
    players = sw::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    units = sw::GameObject::Create("UnitsManager")->AddComponent<UnitsManager>();
    // The manager gets the address of a fixture member, which is why TearDown hands it null again.
    units->SetSettings(&catalogue);
    audio = sw::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    audio->SetAudioContainer(&audioContainer);
    saves = sw::GameObject::Create("SaveLoadManager")->AddComponent<SaveLoadManager>();
    orlo = sw::GameObject::Create("OrloStuffManager")->AddComponent<OrloStuffManager>();
    Frames(1);  // the gateway starts its services
    // Raised after the frame above, since an event raised before the gateway has started could go
    // unheard.
    ads->OnSdkInitializedEvent.Raise(sw::sdk::SdkConfiguration{"PL", true});
    toast = DummyToast::OnToastShown().Subscribe([this](const std::string& message) { toasts.push_back(message); });
  }
  void TearDown() override {
    // The handler captures this fixture, so it is disconnected before anything else is taken down.
    toast.Disconnect();
    // The pointer is still null if SetUp stopped before the manager was created.
    if (units) units->SetSettings(nullptr);
    sw::Input::SetSource(nullptr);
    sw::Engine::Get().Reset();
    sw::Templates::Clear();
    sw::sdk::Sdk::Reset();
    sw::Paths::SetDataDir({});
    // The UI system goes after the engine reset, so it still exists while the game objects are
    // cleared.
    ui.reset();
  }

  static void Frames(int n) { sw::test::Frames(n); }
  // Counts 60 frames to a second and rounds to the nearest frame: 0.33 s gives 19.8 + 0.5, cut to
  // 20 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  PlayerWallet& Wallet() { return players->Wallet(); }
  void Reward() {
    // Uses the gateway's own ad unit id in both places. It raises the reward whether or not an ad
    // was shown, so a test must trigger the ad itself first.
    ads->Rewarded.OnAdReceivedRewardEvent.Raise(orlo->adRewardedUnitId, sw::sdk::Reward{"coins", 1},
                                                sw::sdk::AdInfo{"LocalNet Green", 0.004, orlo->adRewardedUnitId, ""});
  }

  /// Presses and releases the pointer over a button, as a finger would.
  void Tap(ButtonBase* button) { sw::test::Tap(input, button); }

  sw::ScriptedInput input;
  std::unique_ptr<sw::UiSystem> ui;
  sw::test::TempFolder data;
  // The plain pointers here own nothing: the fakes belong to the SDK registry and the managers sit
  // on engine objects, so they are not to be used after TearDown.
  FakeMediation* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  UnitsSettings catalogue;
  AudioContainerSettings audioContainer;
  PopUpManager* popups = nullptr;
  PlayerManager* players = nullptr;
  UnitsManager* units = nullptr;
  AudioManager* audio = nullptr;
  SaveLoadManager* saves = nullptr;
  OrloStuffManager* orlo = nullptr;
  std::vector<std::string> toasts;
  sw::ScopedConnection toast;
};

}  // namespace reward_test
