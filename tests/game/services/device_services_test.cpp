/*
 * Checks which calls AndroidUtils sends through the OS bridge, and the on/off switch
 * HapticsManager puts in front of vibration. A recording bridge is installed for the length of a
 * scope, and the tests then read back its calls by kind, name, target and arguments; with no
 * bridge installed they read the captured log instead. The haptics fixture spawns a settings
 * manager and a haptics manager, and the haptics takes over the stored switch in Initialize. The
 * data folder and PathFacade are global, so they are set before the managers exist and put back
 * after the engine has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/os_bridge.h"
#include "engine/platform/paths.h"
#include "game/core/path_facade.h"
#include "game/progress/user_settings_manager.h"
#include "game/services/android_utils.h"
#include "game/services/haptics_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Names = std::vector<std::string>;

TEST(AndroidUtilsTest, WithoutABridgeTheDummiesLogWhatTheyWouldDo) {
  // The log messages belong to the case without a bridge, so one left installed by another test
  // must stop this test here.
  ASSERT_EQ(sw::OsBridge::Current(), nullptr);
  sw::ScopedLogCapture capture;
  AndroidUtils::Vibrate(10);
  AndroidUtils::ShowToast("Video not ready!");
  AndroidUtils::Share("Share", "Swarmway", "I broke 12 walls");
  // This must be an assertion that stops the test, since the next lines index the three entries.
  ASSERT_EQ(capture.sink().entries.size(), 3u);
  EXPECT_EQ(capture.sink().entries[0].text, "Cant vibrate at current device!\n amplitude: [10]");
  EXPECT_EQ(capture.sink().entries[1].text, "Cant show toast at current device!\n msg: [Video not ready!]");
  EXPECT_EQ(capture.sink().entries[2].text,
            "Cant share at current device!\n header: [Share], subject: [Swarmway], body: [I broke 12 walls]");
}

TEST(AndroidUtilsTest, VibrationAsksForTheVibratorAndPassesA64BitLength) {
  sw::RecordingOsBridge bridge;
  sw::ScopedOsBridge scope(&bridge);
  AndroidUtils::Vibrate(250);
  EXPECT_EQ(bridge.Names("CallMethod"), (Names{"getSystemService", "vibrate"}));
  // The activity lookup is recorded too and takes index 0, so getSystemService is at 1 and vibrate
  // at 2.
  const auto& calls = bridge.calls();
  EXPECT_EQ(std::get<std::string>(calls[1].args.at(0)), "vibrator");
  EXPECT_EQ(calls[1].target, bridge.Activity());
  // Android's vibrate takes a 64-bit long. The argument's stored type is checked before its value
  // because std::get throws when another type is held.
  ASSERT_TRUE(std::holds_alternative<int64_t>(calls[2].args.at(0)));
  EXPECT_EQ(std::get<int64_t>(calls[2].args[0]), 250);

  // Clear drops the first round, so the list below belongs to the second Vibrate alone: the lookup
  // still runs, finds nothing, and no vibrate call follows.
  bridge.Clear();
  bridge.services.clear();  // a device without a vibrator
  AndroidUtils::Vibrate(10);
  EXPECT_EQ(bridge.Names("CallMethod"), (Names{"getSystemService"}));
}

TEST(AndroidUtilsTest, ToastIsMadeOnTheUiThreadAndShown) {
  sw::RecordingOsBridge bridge;
  sw::ScopedOsBridge scope(&bridge);
  AndroidUtils::ShowToast("Video not ready!");
  EXPECT_EQ(bridge.Names("GetClass"), Names{"android.widget.Toast"});
  // Handing the work to the UI thread just queues it here; makeText and show are recorded once
  // RunUiTasks runs the queue.
  EXPECT_EQ(bridge.Names("RunOnUiThread"), Names{"runOnUiThread"});
  EXPECT_TRUE(bridge.Names("CallStatic").empty()) << "nothing happens on the game thread";

  EXPECT_EQ(bridge.RunUiTasks(), 1);
  // The task ends with makeText and then show, so makeText is the last call but one.
  const auto& make = bridge.calls().at(bridge.calls().size() - 2);
  EXPECT_EQ(make.name, "makeText");
  EXPECT_EQ(bridge.ClassName(make.target), "android.widget.Toast");
  ASSERT_EQ(make.args.size(), 3u);
  EXPECT_EQ(sw::AsObject(make.args[0]), bridge.Activity());
  EXPECT_EQ(std::get<std::string>(make.args[1]), "Video not ready!");
  EXPECT_EQ(std::get<int32_t>(make.args[2]), 0);
  EXPECT_EQ(bridge.calls().back().name, "show");
}

TEST(AndroidUtilsTest, ShareBuildsASendIntentAndAChooser) {
  sw::RecordingOsBridge bridge;
  sw::ScopedOsBridge scope(&bridge);
  AndroidUtils::Share("Share with", "Swarmway", "body text");
  // Names filters by kind of call, so each list checks the order within its own kind and says
  // nothing of the order between kinds.
  EXPECT_EQ(bridge.Names("CallMethod"), (Names{"setAction", "putExtra", "putExtra", "setType", "startActivity"}));
  EXPECT_EQ(bridge.Names("GetStaticField"), (Names{"ACTION_SEND", "EXTRA_SUBJECT", "EXTRA_TEXT"}));
  EXPECT_EQ(bridge.Names("CallStatic"), Names{"createChooser"});
  for (const auto& c : bridge.calls()) {
    if (c.name == "setType") {
      EXPECT_EQ(std::get<std::string>(c.args.at(0)), "text/plain");
    } else if (c.name == "putExtra") {
      // Which extra carries what: the subject line and the message body.
      const std::string field = std::get<std::string>(c.args.at(0));
      const std::string value = std::get<std::string>(c.args.at(1));
      // The extra's key arrives as text that may be qualified, so the part after the last dot is
      // compared. Without a dot, npos + 1 wraps to 0 and the whole text is kept.
      if (field.find("EXTRA_SUBJECT") != std::string::npos)
        EXPECT_EQ(value, "Swarmway");
      else
        EXPECT_EQ(std::make_pair(field.substr(field.rfind('.') + 1), value),
                  std::make_pair(std::string("EXTRA_TEXT"), std::string("body text")));
    } else if (c.name == "createChooser") {
      EXPECT_EQ(std::get<std::string>(c.args.at(1)), "Share with");
    } else if (c.name == "startActivity") {
      EXPECT_EQ(c.target, bridge.Activity());
    }
  }
}

TEST(AndroidUtilsTest, WithoutAnActivityEveryServiceReturnsQuietly) {
  sw::RecordingOsBridge bridge;
  bridge.hasActivity = false;
  sw::ScopedOsBridge scope(&bridge);
  sw::ScopedLogCapture capture;
  AndroidUtils::Vibrate(10);
  AndroidUtils::ShowToast("x");
  AndroidUtils::Share("h", "s", "b");
  // Each of the three services looks the activity up once and stops there. As a bridge is
  // installed, the log messages of the dummies must not appear either.
  EXPECT_EQ(bridge.Names("CurrentActivity").size(), 3u);
  EXPECT_EQ(bridge.calls().size(), 3u) << "nothing but the activity lookups";
  EXPECT_TRUE(capture.sink().entries.empty());
}

class HapticsManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data_.path());  // the settings manager writes its file when it goes
    PathFacade::Reset();
    settings = sw::GameObject::Create("UserSettingsManager")->AddComponent<UserSettingsManager>();
    // Off is the opposite of the haptics' starting value, so a test can tell a switch read from
    // the settings from one never read.
    settings->SetIsVibrationEnabled(false);  // as if read from the file
    haptics = sw::GameObject::Create("HapticsManager")->AddComponent<HapticsManager>();
  }
  void TearDown() override {
    // The engine goes first because the settings manager writes its file then, and it must still
    // find the temporary folder as the data directory.
    EngineTest::TearDown();
    PathFacade::Reset();
    sw::Paths::SetDataDir({});
  }
  sw::test::TempFolder data_;
  UserSettingsManager* settings = nullptr;
  HapticsManager* haptics = nullptr;
};

TEST_F(HapticsManagerTest, SwitchComesFromTheSettingsAndGoesBackToThem) {
  ASSERT_TRUE(haptics->IsVibrationEnabled()) << "on until initialised";
  std::vector<bool> raised;
  // Subscribing before Initialize catches the announcement that Initialize itself makes.
  auto c = haptics->OnVibrationStateChange.Subscribe([&](bool on) { raised.push_back(on); });
  haptics->Initialize();
  EXPECT_FALSE(haptics->IsVibrationEnabled());
  haptics->SetVibrationState(false);  // same value: still announced
  haptics->ToggleVibrationState();
  EXPECT_TRUE(settings->IsVibrationEnabled());
  // In order: false from Initialize, false from setting the same value again, true from the
  // toggle.
  EXPECT_EQ(raised, (std::vector<bool>{false, false, true}));
}

TEST_F(HapticsManagerTest, SwitchedOffNothingVibratesWhateverTheAmplitude) {
  sw::RecordingOsBridge bridge;
  sw::ScopedOsBridge scope(&bridge);
  haptics->SetVibrationState(false);
  haptics->TryVibrate(haptics->DeathAmplitude());
  haptics->TryVibrate(100000);
  // The switch is tested before the bridge is touched, so not even an activity lookup is recorded.
  EXPECT_TRUE(bridge.calls().empty());

  haptics->SetVibrationState(true);
  haptics->TryVibrate(haptics->CoinAmplitude());
  ASSERT_EQ(bridge.Names("CallMethod"), (Names{"getSystemService", "vibrate"}));
  EXPECT_EQ(std::get<int64_t>(bridge.calls().back().args.at(0)), 10);
}

// These numbers reach Android's vibrate unchanged as its length, so raising one makes the buzz
// longer, not stronger.
TEST_F(HapticsManagerTest, AmplitudesAreBuzzLengthsInMilliseconds) {
  EXPECT_EQ(haptics->CoinAmplitude(), 10);
  EXPECT_EQ(haptics->BoltAmplitude(), 15);
  EXPECT_EQ(haptics->GateAmplitude(), 50);
  EXPECT_EQ(haptics->WallAmplitude(), 100);
  EXPECT_EQ(haptics->DeathAmplitude(), 250);
}

}  // namespace
