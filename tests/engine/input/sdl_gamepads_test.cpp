// SDL's game controller events become Gamepads: hand-made events for the
// values, and SDL's virtual joystick for the hot-plug path end to end.
#include "engine/input/sdl_gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sw {
namespace {

// Fields not set here are zero. The id in "which" is the joystick instance id, not a device index.
SDL_Event Axis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = id;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event Button(SDL_JoystickID id, Uint8 button, bool down) {
  SDL_Event e{};
  // The state field stays 0 for both kinds, so press and release differ by event type alone.
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = id;
  e.cbutton.button = button;
  return e;
}

TEST(SdlGamepadsTest, StickAndButtonsOfAPluggedControllerArrive) {
  Gamepads pads;
  SdlGamepads sdl(pads);
  SDL_Event e = Axis(4, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  sdl.HandleEvent(&e);
  EXPECT_EQ(pads.Steering(), 0.0f) << "an unknown controller's events are dropped";

  pads.Plug(4);
  sdl.HandleEvent(&e);
  EXPECT_FLOAT_EQ(pads.Steering(), 1.0f);
  // The Sint16 range reaches one further below zero, so -32768 / 32767 lies slightly past -1
  // without a clamp.
  e = Axis(4, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  sdl.HandleEvent(&e);
  EXPECT_FLOAT_EQ(pads.Steering(), -1.0f) << "the far end is clamped, not past full tilt";
  // 4000 / 32767 is about 0.12, too small a push to steer.
  e = Axis(4, SDL_CONTROLLER_AXIS_LEFTX, 4000);
  sdl.HandleEvent(&e);
  EXPECT_EQ(pads.Steering(), 0.0f) << "inside the dead zone";

  // The stick still rests in its dead zone, so the full tilt below comes from the d-pad.
  e = Button(4, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  sdl.HandleEvent(&e);
  EXPECT_FLOAT_EQ(pads.Steering(), 1.0f);
  e = Button(4, SDL_CONTROLLER_BUTTON_A, true);
  sdl.HandleEvent(&e);
  EXPECT_TRUE(pads.Held(GamepadButton::A));
  e = Button(4, SDL_CONTROLLER_BUTTON_A, false);
  sdl.HandleEvent(&e);
  EXPECT_FALSE(pads.Held(GamepadButton::A));
  // Held has already dropped, but Tapped still reports that a press took place.
  EXPECT_TRUE(pads.Tapped(GamepadButton::A));

  // D-pad right was never released, so the zero steering below depends on removal clearing the
  // controller's state.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 4;
  sdl.HandleEvent(&removed);
  EXPECT_FALSE(pads.IsPlugged(4));
  EXPECT_EQ(pads.Steering(), 0.0f) << "a gone controller holds nothing";
}

// A virtual controller plugged into SDL, pushed and pulled out again: the
// same events a real one sends.
TEST(SdlGamepadsTest, HotPluggedControllerIsOpenedSteersAndIsLetGo) {
  // Where the subsystem cannot start, the test is skipped and not failed.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  Gamepads pads;
  {
    // Kept in an inner scope so that it is destroyed before the SDL_QuitSubSystem call at the end
    // of the test.
    SdlGamepads sdl(pads);
    auto pump = [&] {
      SDL_Event e;
      while (SDL_PollEvent(&e)) sdl.HandleEvent(&e);
    };
    // Drains what is already queued, so the next pump handles what the attach brings.
    pump();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
      SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
      GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    }
    pump();
    ASSERT_EQ(pads.Count(), 1) << "the controller SDL announced is opened";
    // Attaching returns a device index, while Gamepads goes by instance id, so the index is
    // translated here.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    EXPECT_TRUE(pads.IsPlugged(id));

    // SDL finds only opened joysticks by instance id, so a non-null result also confirms that the
    // controller was opened.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The virtual axis value takes effect when joysticks are updated, which posts the event that
    // pump then reads.
    SDL_JoystickUpdate();
    pump();
    EXPECT_FLOAT_EQ(pads.Steering(), 1.0f);

    // Detached with the axis still at full tilt, so steering reaches 0 only if the removal lets go
    // of it.
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(pads.Count(), 0);
    EXPECT_EQ(pads.Steering(), 0.0f);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace sw
