// SDL events (built by hand, no window) become the engine's input frame.
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace sw {
namespace {

// Feeds hand-built events to the input layer, where they gather until Next() turns them into a
// frame. The same frame object is filled each time, so a press or release left over from the last
// call would show.
struct SdlInputFixture : ::testing::Test {
  SdlInput input;
  InputFrame frame;
  void SetUp() override { input.SetWindowSize(270, 480, 540, 960); }  // 2x high-DPI
  // For button events only: a motion event keeps its coordinates in another member of the SDL
  // union. Coordinates are window points from the top left.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    input.HandleEvent(&e);
  }
  // SDL gives touch coordinates as fractions of the window, 0 to 1 from the top left.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input.HandleEvent(&e);
  }
  void KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    input.HandleEvent(&e);
  }
  void Next() { input.BeginFrame(frame); }
};

TEST_F(SdlInputFixture, MouseLeftButtonIsThePointerInPixelsFromTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 40);
  Next();
  EXPECT_TRUE(frame.pointerPressed);
  EXPECT_TRUE(frame.pointerHeld);
  // Points double to pixels and y flips: x is 10 * 2 = 20, and 40 down from the top is 80 pixels,
  // so 880 up from the bottom.
  EXPECT_FLOAT_EQ(frame.pointerPosition.x, 20);
  EXPECT_FLOAT_EQ(frame.pointerPosition.y, 960 - 80);
  Next();
  EXPECT_FALSE(frame.pointerPressed) << "down only in its frame";
  EXPECT_TRUE(frame.pointerHeld);
  Mouse(SDL_MOUSEBUTTONUP, 100, 100);
  Next();
  EXPECT_TRUE(frame.pointerReleased);
  EXPECT_FALSE(frame.pointerHeld);
}

// Press and release must both be remembered until the frame is read; looking only at the button's
// final state would lose the click.
TEST_F(SdlInputFixture, ClickWithinOneFrameIsStillSeen) {
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  Mouse(SDL_MOUSEBUTTONUP, 5, 5);
  Next();
  EXPECT_TRUE(frame.pointerPressed);
  EXPECT_TRUE(frame.pointerReleased);
  EXPECT_FALSE(frame.pointerHeld);
}

// A press and a move within one frame: the frame keeps where the press was.
TEST_F(SdlInputFixture, PressPointSurvivesAMoveInTheSameFrame) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 40);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 60;
  motion.motion.y = 40;
  input.HandleEvent(&motion);
  Next();
  EXPECT_TRUE(frame.pointerPressed);
  EXPECT_FLOAT_EQ(frame.pointerPressPosition.x, 20);
  EXPECT_FLOAT_EQ(frame.pointerPosition.x, 120);

  // The mouse is let go and its release read in a frame of its own, so the press checked below can
  // only be the touch's.
  Mouse(SDL_MOUSEBUTTONUP, 60, 40);
  Next();
  Finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f);  // the same for a touch
  Finger(SDL_FINGERMOTION, 4, 0.75f, 0.5f);
  Next();
  EXPECT_TRUE(frame.pointerPressed);
  // Fractions scale by the width in pixels: 0.25 * 540 = 135 and 0.75 * 540 = 405.
  EXPECT_FLOAT_EQ(frame.pointerPressPosition.x, 135);
  EXPECT_FLOAT_EQ(frame.pointerPosition.x, 405);
}

TEST_F(SdlInputFixture, FirstFingerOwnsThePointerAndSyntheticMouseIsIgnored) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);                // second finger: ignored
  Next();
  EXPECT_TRUE(frame.pointerPressed);
  // Finger 7 gives 0.5 * 540 = 270 and 960 - 0.25 * 960 = 720; the copied mouse press would have
  // given x = 2 and finger 8 x = 486.
  EXPECT_FLOAT_EQ(frame.pointerPosition.x, 270);
  EXPECT_FLOAT_EQ(frame.pointerPosition.y, 720);
  Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  Next();
  EXPECT_TRUE(frame.pointerHeld);
  Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
  Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
  Next();
  EXPECT_TRUE(frame.pointerReleased);
  EXPECT_FLOAT_EQ(frame.pointerPosition.x, 135);
}

TEST_F(SdlInputFixture, KeysIncludingF11AndTheDebugKeyAndText) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  } cases[] = {{SDLK_F11, Key::F11}, {SDLK_BACKQUOTE, Key::Backquote}, {SDLK_ESCAPE, Key::Escape}, {SDLK_a, Key::A},
               {SDLK_9, Key::Num9},  {SDLK_RETURN, Key::Return}};
  for (const Case& c : cases) {
    KeyEvent(SDL_KEYDOWN, c.sdl);
    KeyEvent(SDL_KEYDOWN, c.sdl, true);  // auto-repeat is not a new press
    Next();
    EXPECT_TRUE(frame.keyPressed[static_cast<int>(c.key)]);
    EXPECT_TRUE(frame.keyHeld[static_cast<int>(c.key)]);
    KeyEvent(SDL_KEYUP, c.sdl);
    Next();
    EXPECT_TRUE(frame.keyReleased[static_cast<int>(c.key)]);
    EXPECT_FALSE(frame.keyHeld[static_cast<int>(c.key)]);
  }
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL's text is a fixed array inside the event; the 7 bytes of UTF-8 and the terminator fit, and
  // must come out unchanged.
  std::strcpy(e.text.text, "\xC5\xBC\xC3\xB3\xC5\x82w");  // żółw
  input.HandleEvent(&e);
  Next();
  EXPECT_EQ(frame.text, "\xC5\xBC\xC3\xB3\xC5\x82w");
  Next();
  EXPECT_TRUE(frame.text.empty());
}

// No button-up event follows here, so the layer itself has to end the press when focus goes;
// otherwise the pointer would stay held.
TEST_F(SdlInputFixture, LosingFocusReleasesAHeldPointer) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Next();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.HandleEvent(&e);
  Next();
  EXPECT_TRUE(frame.pointerReleased);
  EXPECT_FALSE(frame.pointerHeld);
}

}  // namespace
}  // namespace sw
