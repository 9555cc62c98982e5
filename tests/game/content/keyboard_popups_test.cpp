// The desktop keys on the real screens: Enter presses PLAY and TRY AGAIN,
// Escape pauses a run behind the settings and a second Escape goes on with
// it, Escape on the start screen does nothing; the crowd is steered into
// the spikes with the arrow key.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "game/crowd/player_ball.h"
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
