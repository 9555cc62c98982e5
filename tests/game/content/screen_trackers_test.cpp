// The screens report themselves: each popup's appearance and its buttons'
// clicks reach the analytics file under the screen's name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/templates.h"
#include "game/content/level_popups_content.h"
#include "game/monetization/event_trackers.h"
#include "game/screens/hud_content.h"
#include "game/screens/popups_content.h"
#include "tests/game/content/game_journey_support.h"

namespace {

using journey::GameJourneyTest;
namespace fs = std::filesystem;

// Reads the file afresh on each call, so a later call sees what was written in between. A file
// that can't be opened gives an empty list, not an error.
std::vector<std::string> AnalyticsLines(const fs::path& data) {
  std::vector<std::string> lines;
  std::ifstream in(data / "OutsideServices" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The parts must all stand in the same line, in whatever order; parts spread over two lines don't
// count. No lines at all gives false.
bool AnyLineHas(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const char* part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// The less obvious cases: a run of capitals stays one word (DE becomes de), and the brackets of a
// copy's number vanish.
TEST(TrackerNameTest, ObjectNamesBecomeSnakeCase) {
  EXPECT_EQ(TrackerName("PlayButton"), "play_button");
  EXPECT_EQ(TrackerName("LeftUpgrade"), "left_upgrade");
  EXPECT_EQ(TrackerName("LanguageDE"), "language_de");
  EXPECT_EQ(TrackerName("Close Button (1)"), "close_button_1");
}

class ScreenTrackersTest : public GameJourneyTest {};

TEST_F(ScreenTrackersTest, TheStartScreenAndItsPlayButtonReportUnderTheScreensName) {
  TapPlay();
  // Gives the HUD a few frames to appear and report before the file is read.
  Frames(5);
  const std::vector<std::string> lines = AnalyticsLines(data.path());
  EXPECT_TRUE(AnyLineHas(lines, {"\"ui_appear\"", "start_screen"})) << lines.size() << " lines";
  EXPECT_TRUE(AnyLineHas(lines, {"\"button_click\"", "play_button", "start_screen"}));
  EXPECT_TRUE(AnyLineHas(lines, {"\"ui_appear\"", "game_hud"})) << "the HUD shows with the run";
}

TEST_F(ScreenTrackersTest, EveryButtonOfEveryScreenReportsANameOfItsOwn) {
  const char* screens[] = {content::kStartPopUpName,    content::kWinPopUpName,        content::kLosePopUpName,
                           content::kSettingsPopUpName, content::kShopPopUpName,       content::kSkinPopUpName,
                           content::kWheelPopUpName,    content::kInfoRewardPopUpName, content::kResetConfirmPopUpName,
                           content::kGameHudName};
  for (const char* name : screens) {
    SCOPED_TRACE(name);
    sw::Templates::Builder build = sw::Templates::Find(name);
    ASSERT_TRUE(build);
    sw::GameObject* root = sw::Templates::Spawn(build);
    ASSERT_NE(root, nullptr);
    // Hidden buttons count too, hence the true.
    std::vector<ButtonClickEventTracker*> trackers;
    root->GetComponentsInChildren(trackers, true);
    EXPECT_FALSE(trackers.empty());
    for (ButtonClickEventTracker* t : trackers) {
      // The message is put together on failure alone. It reads the button's parent, so a tracker
      // has to sit below the screen's root.
      EXPECT_FALSE(t->buttonName.empty())
          << "a button of " << t->screenName << " has no name: object '" << t->gameObject()->name() << "' under '"
          << t->transform()->parent()->gameObject()->name() << "'";
    }
    // The frame after the destroy separates one screen from the next, so they are not piled up
    // together.
    sw::Destroy(root);
    Frames(1);
  }
}

TEST_F(ScreenTrackersTest, EachTimeAScreenIsSeenItReportsOneAppearance) {
  // Marks where the file ends now. The start screen's first appearance lies before the mark, so
  // the count of 1 below is its return after the settings.
  const size_t before = AnalyticsLines(data.path()).size();
  // Counts the lines past the mark that hold both the event and the screen; each match adds 1.
  // Callers pass the name with its quotes, so a longer name that contains it doesn't match.
  auto appearances = [&](const char* screen) {
    int n = 0;
    const std::vector<std::string> lines = AnalyticsLines(data.path());
    for (size_t i = before; i < lines.size(); ++i)
      n += lines[i].find("\"ui_appear\"") != std::string::npos && lines[i].find(screen) != std::string::npos;
    return n;
  };
  StartUIPopUpController* start = Start();
  ASSERT_NE(start, nullptr);
  Tap(FindButton(start->gameObject(), "OptionsButton"));
  // Makes sure another popup is on top before Back is pressed, so that Back has something to
  // close.
  ASSERT_NE(Popups()->CurrentPopUp(), start);
  Frames(20);
  Press(sw::Action::Back);  // the settings close, the start screen is seen again
  Frames(20);
  Tap(FindButton(start->gameObject(), "SkinsButton"));
  Frames(20);
  EXPECT_EQ(appearances("\"settings\""), 1) << "the settings were seen once";
  EXPECT_EQ(appearances("\"skin_shop\""), 1) << "the shop was seen once";
  EXPECT_EQ(appearances("\"start_screen\""), 1) << "the start screen came back once after the settings";
}

}  // namespace
