/*
 * Takes the settings, audio and haptics managers through starts and quits on a temporary data
 * folder and checks what the settings file carries over. Start spawns the managers and initialises
 * audio and haptics from the loaded settings; Quit resets the engine, which makes the settings
 * manager write the file for the next Start. Haptics writes its switch back to the settings at
 * once, while a changed mute shows in them after the next load. Each Start replaces the three
 * pointers, and those from before a Quit must not be used.
 */
#include "game/progress/user_settings_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/platform/paths.h"
#include "game/core/path_facade.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each "start" spawns the managers in the root manager's order (settings
// first); Quit tears the engine down as quitting does.
class UserSettingsTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data_.path());
    PathFacade::Reset();
  }
  void TearDown() override {
    // Tearing down the engine can still save the settings, so the data directory is cleared after
    // it.
    EngineTest::TearDown();
    PathFacade::Reset();
    sw::Paths::SetDataDir({});
  }

  void Start() {
    settings = sw::GameObject::Create("UserSettingsManager")->AddComponent<UserSettingsManager>();
    audio = sw::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    haptics = sw::GameObject::Create("HapticsManager")->AddComponent<HapticsManager>();
    // Both calls take over values from the settings manager, so it must have been spawned before
    // them.
    audio->Initialize();
    haptics->Initialize();
  }
  void Quit() { sw::Engine::Get().Reset(); }
  fs::path File() const { return data_.path() / "GameSave" / "UserSettings.sma"; }

  sw::test::TempFolder data_;
  UserSettingsManager* settings = nullptr;
  AudioManager* audio = nullptr;
  HapticsManager* haptics = nullptr;
};

TEST_F(UserSettingsTest, FirstStartHasSoundAndVibrationOnAndNoFileUntilQuit) {
  Start();
  EXPECT_FALSE(settings->IsAudioMuted());
  EXPECT_TRUE(settings->IsVibrationEnabled());
  EXPECT_FALSE(audio->IsAudioMute());
  EXPECT_FLOAT_EQ(audio->Volume(), 1.0f);
  EXPECT_TRUE(haptics->IsVibrationEnabled());
  EXPECT_FALSE(fs::exists(File()));
  Quit();
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(UserSettingsTest, MuteAndVibrationOffSurviveAQuit) {
  Start();
  audio->ToggleIsAudioMute();
  haptics->ToggleVibrationState();
  EXPECT_FALSE(settings->IsAudioMuted()) << "the settings keep the loaded value; the audio flag is saved";
  EXPECT_FALSE(settings->IsVibrationEnabled()) << "haptics writes its switch back";
  Quit();

  Start();
  EXPECT_TRUE(settings->IsAudioMuted());
  EXPECT_TRUE(audio->IsAudioMute());
  EXPECT_FLOAT_EQ(audio->Volume(), 0.0f);
  EXPECT_FALSE(haptics->IsVibrationEnabled());

  // Vibration is left alone in this round, so its off state has to come through a second load and
  // save unchanged.
  audio->ToggleIsAudioMute();
  Quit();
  Start();
  EXPECT_FALSE(audio->IsAudioMute()) << "unmuting is saved too";
  EXPECT_FALSE(haptics->IsVibrationEnabled());
}

TEST_F(UserSettingsTest, AudioManagerGoneBeforeTheSettingsStillSavesTheLastMute) {
  Start();
  audio->SetAudioMute(true);
  // When Quit saves, there is no audio manager left to ask, so its last mute has to be kept
  // somewhere that outlives it.
  sw::DestroyImmediate(audio->gameObject());
  Quit();
  Start();
  EXPECT_TRUE(audio->IsAudioMute());
}

TEST_F(UserSettingsTest, ADamagedFileGivesTheDefaultsWithOneLineSayingWhereItWasKept) {
  sw::test::WriteText(File(), "not a settings file");
  sw::ScopedLogCapture capture;
  Start();
  EXPECT_FALSE(settings->IsAudioMuted());
  EXPECT_TRUE(settings->IsVibrationEnabled());
  int lines = 0;
  // The comparison adds 1 for each entry that names the file, so two messages about the same
  // damage would fail the test.
  for (const sw::LogEntry& e : capture.sink().entries) lines += e.text.find("UserSettings.sma") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(capture.Contains("is unreadable"));
  EXPECT_TRUE(capture.Contains("kept as"));
  Quit();
  Start();
  EXPECT_TRUE(settings->IsVibrationEnabled()) << "the next quit wrote a good file";
}

}  // namespace
