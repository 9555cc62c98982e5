// The screens report themselves: each popup's appearance and its buttons'
// clicks reach the analytics file under the screen's name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/monetization/event_trackers.h"
#include "tests/game/content/game_journey_support.h"

namespace {

using journey::GameJourneyTest;
namespace fs = std::filesystem;

// Reads the analytics file back as plain lines and searches them for pieces of text, without
// parsing the JSON. The screen test presses PLAY, lets a few frames pass and then reads the file
// from the test's own data folder. A file that cannot be opened gives an empty list, so the
// expectations fail instead of the reading.
std::vector<std::string> AnalyticsLines(const fs::path& data) {
  std::vector<std::string> lines;
  std::ifstream in(data / "OutsideServices" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The parts must all stand in one line, in any order; a click on one line and the screen's name on
// another do not match.
bool AnyLineHas(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const char* part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// A run of capitals stays one word, and a space with a bracket becomes a single underscore, with
// none left at the end.
TEST(TrackerNameTest, ObjectNamesBecomeSnakeCase) {
  EXPECT_EQ(TrackerName("PlayButton"), "play_button");
  EXPECT_EQ(TrackerName("LeftUpgrade"), "left_upgrade");
  EXPECT_EQ(TrackerName("LanguageDE"), "language_de");
  EXPECT_EQ(TrackerName("Close Button (1)"), "close_button_1");
}

class ScreenTrackersTest : public GameJourneyTest {};

TEST_F(ScreenTrackersTest, TheStartScreenAndItsPlayButtonReportUnderTheScreensName) {
  TapPlay();
  Frames(5);
  const std::vector<std::string> lines = AnalyticsLines(data.path());
  EXPECT_TRUE(AnyLineHas(lines, {"\"ui_appear\"", "start_screen"})) << lines.size() << " lines";
  EXPECT_TRUE(AnyLineHas(lines, {"\"button_click\"", "play_button", "start_screen"}));
  EXPECT_TRUE(AnyLineHas(lines, {"\"ui_appear\"", "game_hud"})) << "the HUD shows with the run";
}

}  // namespace
