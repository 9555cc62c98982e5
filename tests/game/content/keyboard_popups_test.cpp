// The desktop keys on the real screens: Enter presses PLAY and TRY AGAIN,
// Escape pauses a run behind the settings and a second Escape goes on with
// it, Escape on the start screen does nothing; the crowd is steered into
// the spikes with the arrow key.
#include <gtest/gtest.h>

#include "game/crowd/player_ball.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/settings_pop_up.h"
#include "tests/game/content/game_journey_support.h"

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

}  // namespace
