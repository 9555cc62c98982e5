// The remembered window: through the preference file and back, and fitted
// to the displays there are at the next start.
#include "engine/platform/window_state.h"

#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

// x and y count even when placed is false, so two unplaced windows with different leftover
// coordinates are not the same.
bool Same(const WindowState& a, const WindowState& b) {
  return a.width == b.width && a.height == b.height && a.placed == b.placed && a.x == b.x && a.y == b.y &&
         a.fullscreen == b.fullscreen;
}

// Gives failure messages such as "540x960 at 690,40".
std::string Show(const WindowState& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.placed ? " at " : " unplaced ") +
         std::to_string(s.x) + "," + std::to_string(s.y) + (s.fullscreen ? " fullscreen" : "");
}

class WindowStateTest : public ::testing::Test {
 protected:
  TempFolder temp;
  std::filesystem::path file = temp / "preferences.json";
};

TEST_F(WindowStateTest, RoundTripThroughThePreferenceFile) {
  WindowState saved;
  saved.width = 720;
  saved.height = 1280;
  saved.placed = true;
  // Negative coordinates are real places, so a negative number cannot stand for a missing one.
  saved.x = -1500;  // on a monitor left of the main one
  saved.y = 40;
  saved.fullscreen = true;
  {
    Preferences prefs(file);
    prefs.SetString("LANGUAGE_SAVE", "DE");
    SaveWindowState(prefs, saved);
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(file);
  // A field lost on the way would come from this default state and not from saved.
  const WindowState loaded = LoadWindowState(again, WindowState{});
  EXPECT_TRUE(Same(loaded, saved)) << Show(loaded);
  EXPECT_EQ(again.GetString("LANGUAGE_SAVE"), "DE") << "the window's keys sit beside the game's";

  // Unplaced again (nothing to remember): the old place goes.
  WindowState unplaced = saved;
  unplaced.placed = false;
  unplaced.fullscreen = false;
  // Written over the keys of the first save, so the old x, y and fullscreen must not come through
  // on the next load.
  SaveWindowState(again, unplaced);
  ASSERT_TRUE(again.Save());
  Preferences third(file);
  EXPECT_FALSE(LoadWindowState(third, WindowState{}).placed);
  EXPECT_FALSE(LoadWindowState(third, WindowState{}).fullscreen);
}

TEST_F(WindowStateTest, MissingOrBadValuesFallBack) {
  WindowState fallback;
  fallback.width = 540;
  fallback.height = 960;
  Preferences prefs(file);
  EXPECT_TRUE(Same(LoadWindowState(prefs, fallback), fallback)) << "a first start";

  // The width holds text, so it cannot be read as an int, and the good height below does not
  // rescue the size.
  prefs.SetString("window.width", "wide");
  prefs.SetInt("window.height", 2000);
  EXPECT_EQ(LoadWindowState(prefs, fallback).width, 540) << "a size is used whole or not at all";
  prefs.SetInt("window.width", 3);
  EXPECT_EQ(LoadWindowState(prefs, fallback).width, 540) << "too small to be a choice";
  prefs.SetInt("window.width", 900);
  // The height stored earlier counts now that the width is usable as well, giving 900x2000.
  EXPECT_EQ(LoadWindowState(prefs, fallback).height, 2000);

  prefs.SetInt("window.x", 100);  // no y
  EXPECT_FALSE(LoadWindowState(prefs, fallback).placed) << "half a place is no place";
  // y is there now but as a float, and an int read does not accept it, so the place is still only
  // half known.
  prefs.SetFloat("window.y", 5.5f);
  EXPECT_FALSE(LoadWindowState(prefs, fallback).placed);
}

// The display showing the larger part of the window wins. At x -100 a window 540 wide has 100
// pixels on the left display and 440 on the laptop, so it moves to x 0 on the laptop.
TEST(FitToDisplaysTest, WindowLandsOnADisplayThatIsThere) {
  const DisplayArea laptop{0, 0, 1920, 1040};
  // Spans x from -2560 up to 0, where the laptop's area begins.
  const DisplayArea left{-2560, 0, 2560, 1400};
  struct Case {
    const char* name;
    WindowState in;
    // Order matters: a window that is on none of them is centred on the first one that has an
    // area.
    std::vector<DisplayArea> displays;
    // Every expected state is placed, even for the window that came in unplaced.
    WindowState out;
  };
  auto W = [](int w, int h, bool placed, int x, int y, bool full = false) {
    WindowState s;
    s.width = w, s.height = h, s.placed = placed, s.x = x, s.y = y, s.fullscreen = full;
    return s;
  };
  // Centring 540x960 on the laptop gives x (1920 - 540) / 2 = 690 and y (1040 - 960) / 2 = 40. A
  // window over the edge moves in just far enough: x 1920 - 540 = 1380, y 1040 - 960 = 80. One
  // that is too tall is scaled by 1040 / 1920, so a width of 1080 becomes 585.
  const Case cases[] = {
      {"FitsWhereItWas", W(540, 960, true, 100, 50), {laptop}, W(540, 960, true, 100, 50)},
      {"OnTheSecondDisplay", W(540, 960, true, -1000, 100), {laptop, left}, W(540, 960, true, -1000, 100)},
      {"DisplayUnpluggedCentresOnTheFirst", W(540, 960, true, -1000, 100), {laptop}, W(540, 960, true, 690, 40)},
      {"UnplacedCentres", W(540, 960, false, 0, 0), {laptop}, W(540, 960, true, 690, 40)},
      {"HangingOffTheEdgeMovesIn", W(540, 960, true, 1700, 500), {laptop}, W(540, 960, true, 1380, 80)},
      {"MostlyOnOneDisplayGoesWhollyThere", W(540, 960, true, -100, 0), {laptop, left}, W(540, 960, true, 0, 0)},
      {"TallerThanTheScreenShrinksKeepingItsShape", W(1080, 1920, true, 0, 0), {laptop}, W(585, 1040, true, 0, 0)},
      {"FullscreenIsKept", W(540, 960, true, 10, 10, true), {laptop}, W(540, 960, true, 10, 10, true)},
      {"TinySizeIsRaised", W(20, 20, true, 10, 10), {laptop}, W(kMinWindowSide, kMinWindowSide, true, 10, 10)},
      {"EmptyDisplaysAreIgnored", W(540, 960, true, 5000, 5000), {DisplayArea{}, laptop}, W(540, 960, true, 690, 40)},
  };
  for (const Case& c : cases) {
    const WindowState got = FitToDisplays(c.in, c.displays);
    EXPECT_TRUE(Same(got, c.out)) << c.name << ": got " << Show(got) << ", want " << Show(c.out);
  }
  // The same far-off place that is centred when a display is known must come back unchanged here.
  const WindowState lost = W(540, 960, true, 5000, 5000);
  EXPECT_TRUE(Same(FitToDisplays(lost, {}), lost)) << "no display known: nothing to fit to";
}

}  // namespace
}  // namespace sw::test
