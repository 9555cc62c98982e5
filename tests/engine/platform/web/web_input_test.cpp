#include "engine/platform/web/web_input.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

// A 390x844 CSS canvas drawn at twice the pixels.
WebInput PhoneCanvas() {
  WebInput input;
  input.SetCanvasSize(390, 844, 780, 1688);
  return input;
}

InputFrame Sample(WebInput& input) {
  InputFrame frame;
  input.BeginFrame(frame);
  return frame;
}

TEST(WebInputTest, CssPointsBecomeDrawablePixelsFromTheBottomLeft) {
  WebInput input = PhoneCanvas();
  input.MouseDown(0, 0);  // the canvas's top left
  InputFrame f = Sample(input);
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(f.pointerPosition.y, 1688.0f);
  input.MouseMove(195, 844);  // bottom middle
  f = Sample(input);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 390.0f);
  EXPECT_FLOAT_EQ(f.pointerPosition.y, 0.0f);
  // A drag that leaves the canvas stays on its edge.
  input.MouseMove(-50, 2000);
  f = Sample(input);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(f.pointerPosition.y, 0.0f);
}

TEST(WebInputTest, APressAndReleaseInOneFrameAreBothSeen) {
  WebInput input = PhoneCanvas();
  input.TouchStart(7, 100, 200);
  input.TouchEnd(7, 110, 200);
  InputFrame f = Sample(input);
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_TRUE(f.pointerReleased);
  EXPECT_FALSE(f.pointerHeld);
  EXPECT_FLOAT_EQ(f.pointerPressPosition.x, 200.0f);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 220.0f);
  f = Sample(input);
  EXPECT_FALSE(f.pointerPressed);
  EXPECT_FALSE(f.pointerReleased);
}

TEST(WebInputTest, TheFirstFingerIsThePointerUntilItLifts) {
  WebInput input = PhoneCanvas();
  input.TouchStart(1, 100, 400);
  input.TouchStart(2, 300, 400);  // a second finger: ignored
  input.TouchMove(2, 350, 400);
  InputFrame f = Sample(input);
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 200.0f);
  input.TouchEnd(2, 350, 400);  // its lifting ends nothing
  f = Sample(input);
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_FALSE(f.pointerReleased);
  input.TouchMove(1, 150, 400);
  input.TouchEnd(1, 150, 400);
  f = Sample(input);
  EXPECT_TRUE(f.pointerReleased);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 300.0f);
  // Now any finger may take it.
  input.TouchStart(2, 50, 400);
  f = Sample(input);
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 100.0f);
}

TEST(WebInputTest, MouseEventsMadeUpFromATouchDoNotMoveOrEndIt) {
  WebInput input = PhoneCanvas();
  input.TouchStart(1, 100, 400);
  input.MouseDown(100, 400);
  input.MouseMove(300, 100);
  input.MouseUp(300, 100);
  InputFrame f = Sample(input);
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_FALSE(f.pointerReleased);
  EXPECT_FLOAT_EQ(f.pointerPosition.x, 200.0f);
  // A mouse button let go that was never pressed here ends nothing either.
  input.TouchEnd(1, 100, 400);
  Sample(input);
  input.MouseUp(10, 10);
  f = Sample(input);
  EXPECT_FALSE(f.pointerReleased);
}

TEST(WebInputTest, LeavingThePageLiftsThePointerAndTheKeys) {
  WebInput input = PhoneCanvas();
  input.TouchStart(1, 100, 400);
  input.KeyDown("ArrowLeft", false);
  Sample(input);
  input.ReleaseAll();
  InputFrame f = Sample(input);
  EXPECT_TRUE(f.pointerReleased);
  EXPECT_FALSE(f.pointerHeld);
  EXPECT_TRUE(f.keyReleased[static_cast<int>(Key::Left)]);
  EXPECT_FALSE(f.keyHeld[static_cast<int>(Key::Left)]);
  // The finger's own end, arriving later, is no second release.
  input.TouchEnd(1, 100, 400);
  f = Sample(input);
  EXPECT_FALSE(f.pointerReleased);
}

TEST(WebInputTest, KeysByTheirPhysicalCode) {
  struct Case {
    const char* code;
    Key key;
  } cases[] = {
      {"KeyA", Key::A},
      {"KeyZ", Key::Z},
      {"Digit0", Key::Num0},
      {"Digit9", Key::Num9},
      {"F1", Key::F1},
      {"F12", Key::F12},
      {"Enter", Key::Return},
      {"NumpadEnter", Key::Return},
      {"Escape", Key::Escape},
      {"Space", Key::Space},
      {"ArrowLeft", Key::Left},
      {"ArrowDown", Key::Down},
      {"Backquote", Key::Backquote},
      // Not the game's: left to the browser.
      {"F13", Key::None},
      {"F0", Key::None},
      {"Keya", Key::None},
      {"KeyAB", Key::None},
      {"ShiftLeft", Key::None},
      {"", Key::None},
      {"Digit", Key::None},
  };
  for (const Case& c : cases) EXPECT_EQ(WebInput::KeyFromCode(c.code), c.key) << c.code;
}

TEST(WebInputTest, AHeldKeyRepeatsNoPressAndReleasesOnce) {
  WebInput input;
  input.KeyDown("Space", false);
  InputFrame f = Sample(input);
  EXPECT_TRUE(f.keyPressed[static_cast<int>(Key::Space)]);
  input.KeyDown("Space", true);  // the browser's auto-repeat
  f = Sample(input);
  EXPECT_FALSE(f.keyPressed[static_cast<int>(Key::Space)]);
  EXPECT_TRUE(f.keyHeld[static_cast<int>(Key::Space)]);
  input.KeyUp("Space");
  input.KeyUp("Space");
  f = Sample(input);
  EXPECT_TRUE(f.keyReleased[static_cast<int>(Key::Space)]);
  EXPECT_FALSE(f.keyHeld[static_cast<int>(Key::Space)]);
  // A release of a key pressed before the page had focus is not the game's.
  input.KeyUp("KeyQ");
  f = Sample(input);
  EXPECT_FALSE(f.keyReleased[static_cast<int>(Key::Q)]);
}

}  // namespace
}  // namespace sw
