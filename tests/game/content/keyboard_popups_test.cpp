// The desktop keys on the real screens: Enter presses PLAY and TRY AGAIN,
// Escape pauses a run behind the settings and a second Escape goes on with
// it, Escape on the start screen does nothing; the crowd is steered into
// the spikes with the arrow key.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/sdk/ad_screen.h"
#include "game/crowd/player_ball.h"
#include "game/rewards/shop_pop_up_controller.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/settings_pop_up.h"
#include "game/services/haptics_manager.h"
#include "tests/game/content/game_journey_support.h"
#include "tests/support/offscreen_gl.h"

namespace {

using journey::GameJourneyTest;

class KeyboardPopupsTest : public GameJourneyTest {
 protected:
  void SetUp() override {
    roadTable = journey::RoadTable(R"("Segment_Spikes_Gap")");
    GameJourneyTest::SetUp();
  }
  static int Requested(const std::string& popUp) {
    int n = 0;
    for (const PopUpRequest& r : Popups()->Requests()) n += r.popUp == popUp;
    return n;
  }
  static float BallProgress() {
    PlayerBall* ball = PlayerManager::Instance()->CurrentPlayer();
    return ball ? ball->transform()->position().x : 0.0f;
  }
};

TEST_F(KeyboardPopupsTest, EnterPlaysEscapePausesAndResumesEnterRetriesEscapeOnTheStartScreenDoesNothing) {
  // ---- Escape on the start screen ----
  StartUIPopUpController* start = Start();
  ASSERT_NE(start, nullptr);
  const int settingsAsked = Requested("SettingsPopUp");
  Press(sw::Action::Back);
  Frames(30);
  EXPECT_EQ(Start(), start) << "the start screen stays";
  EXPECT_EQ(Requested("SettingsPopUp"), settingsAsked) << "no settings over the start screen";
  EXPECT_FALSE(Running());
  EXPECT_EQ(sw::Time::timeScale(), 1.0f);

  // ---- Enter is PLAY ----
  Press(sw::Action::Submit);
  EXPECT_TRUE(Running()) << "Enter pressed PLAY";
  Frames(30);
  EXPECT_EQ(Start(), nullptr) << "the start screen went";

  // ---- Escape pauses the run behind the settings ----
  const float before = BallProgress();
  Frames(10);
  const float moving = BallProgress();
  ASSERT_NE(moving, before) << "the crowd runs";
  Press(sw::Action::Back);
  auto* settings = Current<SettingsPopUpController>();
  ASSERT_NE(settings, nullptr) << "Escape opened the settings";
  EXPECT_EQ(sw::Time::timeScale(), 0.0f);
  const float paused = BallProgress();
  Frames(60);
  EXPECT_EQ(BallProgress(), paused) << "game time stands still";
  EXPECT_TRUE(Running()) << "paused, not stopped";

  // ---- a second Escape closes them and the run goes on ----
  Press(sw::Action::Back);
  Frames(30);
  EXPECT_EQ(Current<SettingsPopUpController>(), nullptr) << "the second Escape closed the settings";
  EXPECT_EQ(sw::Time::timeScale(), 1.0f);
  const float resumed = BallProgress();
  Frames(10);
  EXPECT_NE(BallProgress(), resumed) << "the crowd runs again";

  // ---- steered into the spikes with the arrow key: the lose screen ----
  desktop.HoldKey(sw::Key::Right);
  ASSERT_TRUE(FramesUntil([] { return !Running(); }, 60 * 20));
  desktop.ReleaseKey(sw::Key::Right);
  Frames(1);
  auto* lose = Current<LosePopUpController>();
  ASSERT_NE(lose, nullptr) << "the spikes took the crowd";
  Frames(30);

  // ---- Enter is TRY AGAIN ----
  Press(sw::Action::Submit);
  Frames(30);
  start = Start();
  ASSERT_NE(start, nullptr) << "Enter pressed TRY AGAIN";
  EXPECT_EQ(start->StartModel()->SourceName(), "restart");
  EXPECT_FALSE(Running()) << "the start screen waits for PLAY";

  // ---- and Escape on this start screen does nothing either ----
  Press(sw::Action::Back);
  Frames(30);
  EXPECT_EQ(Start(), start);
  EXPECT_FALSE(Running());

  Press(sw::Action::Submit);
  EXPECT_TRUE(Running()) << "Enter plays the retried level";
}

// ---- quick taps on the buttons that change the screen ------------------------------

class RapidTapsTest : public KeyboardPopupsTest {
 protected:
  /// `n` quick taps (one every 80 ms) on where `button` is, then a pause.
  void RapidTaps(ButtonBase* button, int n = 20) {
    ASSERT_NE(button, nullptr);
    const sw::Vector2 at = Centre(button);
    finger.MoveTo(at);
    for (int i = 0; i < n; ++i) {
      finger.Press(at);
      Frames(2);
      finger.Release();
      Frames(3);
    }
    Frames(40);
  }
  /// The screens of the "button_click" lines written since line `from`.
  std::vector<std::string> ClickedScreensSince(size_t from) const {
    std::vector<std::string> screens;
    std::ifstream in(data.path() / "OutsideServices" / "analytics.jsonl");
    size_t i = 0;
    for (std::string line; std::getline(in, line); ++i) {
      if (i < from || line.find("\"button_click\"") == std::string::npos) continue;
      const size_t at = line.find("\"screen_name\":\"");
      screens.push_back(at == std::string::npos ? "?" : line.substr(at + 15, line.find('"', at + 15) - at - 15));
    }
    return screens;
  }
  size_t AnalyticsLineCount() const {
    std::ifstream in(data.path() / "OutsideServices" / "analytics.jsonl");
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  /// Quick taps on `button` of `screen`: every click lands on that screen.
  void ExpectTapsStayOn(ButtonBase* button, const std::string& screen) {
    const size_t from = AnalyticsLineCount();
    RapidTaps(button);
    const std::vector<std::string> clicked = ClickedScreensSince(from);
    EXPECT_FALSE(clicked.empty()) << "the taps pressed the button on " << screen;
    for (const std::string& s : clicked) EXPECT_EQ(s, screen) << "a quick tap fell through to the next screen";
  }
};

TEST_F(RapidTapsTest, QuickTapsOnAButtonThatChangesTheScreenNeverPressTheNextScreen) {
  const int coins = Wallet().Coins();
  // Start screen -> settings -> start screen.
  StartUIPopUpController* start = Start();
  ASSERT_NE(start, nullptr);
  Frames(30);
  ExpectTapsStayOn(FindButton(start->gameObject(), "OptionsButton"), "start_screen");
  auto* settings = Current<SettingsPopUpController>();
  ASSERT_NE(settings, nullptr) << "the taps opened the settings";
  ExpectTapsStayOn(FindButton(settings->gameObject(), "CloseButton"), "settings");
  ASSERT_EQ(Start(), start) << "the taps closed the settings and nothing else";

  // Start screen -> shop -> start screen.
  ExpectTapsStayOn(FindButton(start->gameObject(), "SkinsButton"), "start_screen");
  auto* shop = Current<ShopPopUpController>();
  ASSERT_NE(shop, nullptr) << "the taps opened the shop";
  ExpectTapsStayOn(shop->CloseButton(), "skin_shop");
  ASSERT_EQ(Start(), start);

  // A run lost in the spikes, then TRY AGAIN: the start screen's cards under it stay untouched.
  Press(sw::Action::Submit);
  ASSERT_TRUE(Running());
  desktop.HoldKey(sw::Key::Right);
  ASSERT_TRUE(FramesUntil([] { return !Running(); }, 60 * 20));
  desktop.ReleaseKey(sw::Key::Right);
  auto* lose = Current<LosePopUpController>();
  ASSERT_NE(lose, nullptr);
  Frames(30);
  ExpectTapsStayOn(lose->retryButton.Get(), "lose_screen");
  ASSERT_NE(Start(), nullptr) << "TRY AGAIN brought the start screen";
  EXPECT_FALSE(Running()) << "nor did a tap press PLAY";
  EXPECT_EQ(Wallet().Coins(), coins) << "nor buy an upgrade";
  EXPECT_EQ(sw::FindObjectOfType<sw::sdk::AdScreen>(), nullptr) << "nor start a rewarded ad";
}

// ---- the pause menu as a player sees it ---------------------------------------------

class PauseMenuTest : public sw::test::OffscreenGlSuite<KeyboardPopupsTest> {
 protected:
  /// Draws only the screens (the road is left out, so the run's frame shows
  /// the sky and the HUD), keeps a copy in SWARMWAY_SCREENSHOT_DIR.
  sw::Image Shoot(const std::string& file) {
    sw::DrawList list;
    list.camera.view = sw::Matrix4x4::identity();
    list.camera.projection = sw::Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 100);
    list.camera.clearColor = sw::Color::FromHex(0x58C8FF);
    ui->Collect(list.ui);
    renderer()->Render(list);
    sw::Image img;
    EXPECT_TRUE(renderer()->ReadPixels(img));
    if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(sw::WritePng(std::string(dir) + "/" + file, img, &error)) << error;
    }
    return img;
  }
  /// Share of the pixels of a square around the window's centre that differ
  /// between two frames.
  static float ChangedShareAtCentre(const sw::Image& a, const sw::Image& b) {
    int changed = 0, total = 0;
    for (int y = a.height / 2 - 60; y <= a.height / 2 + 60; ++y)
      for (int x = a.width / 2 - 60; x <= a.width / 2 + 60; ++x) {
        const sw::Color p = a.Pixel(x, y), q = b.Pixel(x, y);
        ++total;
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
      }
    return total ? static_cast<float>(changed) / total : 0.0f;
  }
};

TEST_F(PauseMenuTest, EscapeDuringARunDrawsTheSettingsAndTheirSwitchesAnswerWhilePaused) {
  if (sw::Renderer* r = renderer()) r->Resize(540, 960);
  TapPlay();
  Frames(20);
  const sw::Image running = Shoot("pause_before.png");

  Press(sw::Action::Back);
  auto* settings = Current<SettingsPopUpController>();
  ASSERT_NE(settings, nullptr) << "Escape opened the settings";
  ASSERT_EQ(sw::Time::timeScale(), 0.0f) << "the run is paused";
  Frames(40);  // the panel has popped in on the player's time
  EXPECT_GT(ChangedShareAtCentre(running, Shoot("pause_menu.png")), 0.9f)
      << "the settings panel is drawn over the paused run";

  // The vibration switch answers a tap while game time stands still.
  HapticsManager* haptics = HapticsManager::Instance();
  ASSERT_NE(haptics, nullptr);
  auto* view = settings->GetComponent<SettingsPopUpView>();
  ASSERT_NE(view, nullptr);
  UISwitch* vibration = view->VibrationSwitch();
  ASSERT_NE(vibration, nullptr);
  const bool wasOn = haptics->IsVibrationEnabled();
  Tap(vibration);
  EXPECT_EQ(haptics->IsVibrationEnabled(), !wasOn) << "the switch turned vibration over";
  EXPECT_EQ(vibration->IsOn(), !wasOn);
  EXPECT_EQ(sw::Time::timeScale(), 0.0f) << "still paused";

  // Escape goes on with the run; the panel fades out on the player's time too.
  Press(sw::Action::Back);
  Frames(40);
  EXPECT_EQ(sw::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Running());
  EXPECT_LT(ChangedShareAtCentre(running, Shoot("pause_after.png")), 0.1f) << "the panel went";
}

}  // namespace
