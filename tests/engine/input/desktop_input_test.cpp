// Keyboard and controller steering as a virtual finger, and the menu
// actions, driven headless through the engine's input sampling.
#include "engine/input/desktop_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

class DesktopInputTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(kWidth, kHeight);
    Actions::Clear();
    Input::SetSource(&layer);
  }
  void TearDown() override {
    // The frame outlives the test: keys this layer held are let go in it.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) layer.ReleaseKey(static_cast<Key>(k));
    Input::SetSource(&layer);
    Input::Sample();
    Input::SetSource(nullptr);
    Actions::Clear();
    EngineTest::TearDown();
  }
  /// One frame as the platform loop runs it: input first, then the engine.
  void Frame(double dt = 1.0 / 60.0) {
    Input::Sample();
    Engine::Get().Tick(dt);
  }
  const InputFrame& F() const { return Input::frame(); }

  ScriptedInput mouse;
  DesktopInput layer{&mouse};
};

// Over the same time at any frame rate the finger goes as far: full tilt
// is a brisk drag of 1.2 screen widths a second.
TEST_F(DesktopInputTest, HeldArrowMovesTheFingerAtTheSameSpeedAtAnyFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    Engine::Get().Reset();
    Screen::SetSize(kWidth, kHeight);
    Input::SetSource(&layer);
    Frame(1.0 / fps);  // the clock has a frame behind it, as in a running game
    layer.HoldKey(Key::Right);
    Frame(1.0 / fps);
    ASSERT_TRUE(F().pointerPressed);
    EXPECT_TRUE(F().pointerHeld);
    const float start = F().pointerPressPosition.x;
    EXPECT_FLOAT_EQ(start, kWidth / 2);
    const int frames = static_cast<int>(fps / 3.0 + 0.5);  // a third of a second
    for (int i = 1; i < frames; ++i) {
      Frame(1.0 / fps);
      EXPECT_FALSE(F().pointerPressed);
      EXPECT_TRUE(F().pointerHeld);
    }
    EXPECT_NEAR(F().pointerPosition.x - start, DesktopInput::kFullTiltWidthsPerSecond * kWidth / 3.0f, 0.5f);
    layer.ReleaseKey(Key::Right);
    Frame(1.0 / fps);
    EXPECT_TRUE(F().pointerReleased) << "letting go lifts the finger";
    EXPECT_FALSE(F().pointerHeld);
    Frame(1.0 / fps);
    EXPECT_FALSE(F().pointerReleased);
    EXPECT_FALSE(layer.IsSteering());
  }
}

TEST_F(DesktopInputTest, EachSteeringKeyPushesItsWayAndOpposingKeysCancel) {
  struct Case {
    std::vector<Key> keys;
    float direction;  // of the finger's move, 0: no finger at all
  };
  const Case cases[] = {
      {{Key::Left}, -1},     {{Key::A}, -1}, {{Key::Right}, 1}, {{Key::D}, 1}, {{Key::Left, Key::Right}, 0},
      {{Key::A, Key::D}, 0}, {{Key::Up}, 0},
  };
  Frame();
  for (const Case& c : cases) {
    for (Key k : c.keys) layer.HoldKey(k);
    Frame();
    Frame();
    if (c.direction == 0) {
      EXPECT_FALSE(F().pointerHeld) << static_cast<int>(c.keys[0]);
    } else {
      EXPECT_TRUE(F().pointerHeld);
      EXPECT_GT((F().pointerPosition.x - kWidth / 2) * c.direction, 0.0f) << static_cast<int>(c.keys[0]);
    }
    for (Key k : c.keys) layer.ReleaseKey(k);
    Frame();
  }
}

TEST_F(DesktopInputTest, StickSteersPastItsDeadZoneAndTheDpadAtFullTilt) {
  struct Case {
    float stickX;
    bool dpadLeft;
    float speed;  // of full tilt
  };
  const Case cases[] = {
      {0.2f, false, 0.0f},    // resting in the dead zone
      {-0.25f, false, 0.0f},  // its edge
      {0.625f, false, 0.5f},  // half way past the zone: half speed
      {1.0f, false, 1.0f},   {-1.0f, false, -1.0f},
      {0.0f, true, -1.0f},   {1.0f, true, -1.0f},  // the d-pad wins over the stick
  };
  Frame();
  layer.gamepads().Plug(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stickX);
    layer.gamepads().SetAxis(3, GamepadAxis::LeftX, c.stickX);
    layer.gamepads().SetButton(3, GamepadButton::DpadLeft, c.dpadLeft);
    Frame();
    EXPECT_FLOAT_EQ(layer.SteeringAxis(), c.speed);
    if (c.speed == 0) {
      EXPECT_FALSE(F().pointerHeld);
      continue;
    }
    const float x0 = F().pointerPosition.x;
    Frame();
    EXPECT_NEAR(F().pointerPosition.x - x0, c.speed * DesktopInput::kFullTiltWidthsPerSecond * kWidth / 60.0f, 1e-2f);
    layer.gamepads().SetAxis(3, GamepadAxis::LeftX, 0.0f);
    layer.gamepads().SetButton(3, GamepadButton::DpadLeft, false);
    Frame();
    EXPECT_TRUE(F().pointerReleased);
  }
}

TEST_F(DesktopInputTest, UnpluggingTheControllerMidSteerLiftsTheFinger) {
  Frame();
  layer.gamepads().Plug(5);
  layer.gamepads().SetAxis(5, GamepadAxis::LeftX, 1.0f);
  Frame();
  Frame();
  ASSERT_TRUE(F().pointerHeld);
  layer.gamepads().Unplug(5);
  Frame();
  EXPECT_TRUE(F().pointerReleased);
  EXPECT_FALSE(F().pointerHeld);
  EXPECT_FALSE(layer.IsSteering());
  layer.gamepads().SetAxis(5, GamepadAxis::LeftX, 1.0f);  // a late event of the gone controller
  Frame();
  EXPECT_FALSE(F().pointerHeld);
  EXPECT_FALSE(F().pointerPressed);
}

TEST_F(DesktopInputTest, FingerStaysOnTheScreen) {
  Frame(0.1);
  layer.HoldKey(Key::Left);
  for (int i = 0; i < 20; ++i) Frame(0.1);  // two seconds: far past the edge
  EXPECT_TRUE(F().pointerHeld);
  EXPECT_FLOAT_EQ(F().pointerPosition.x, 0.0f);
  layer.ReleaseKey(Key::Left);
  Frame(0.1);
  layer.HoldKey(Key::Right);
  Frame(0.1);
  EXPECT_TRUE(F().pointerPressed) << "a new push starts from the middle again";
  EXPECT_FLOAT_EQ(F().pointerPressPosition.x, kWidth / 2);
  for (int i = 0; i < 20; ++i) Frame(0.1);
  EXPECT_FLOAT_EQ(F().pointerPosition.x, kWidth - 1);
}

TEST_F(DesktopInputTest, RealPointerOwnsThePointer) {
  Frame();
  mouse.Press({100, 200});
  Frame();
  layer.HoldKey(Key::Right);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(F().pointerPosition.x, 100) << "steering waits while a real finger is down";
  EXPECT_FALSE(layer.IsSteering());
  mouse.Release();
  Frame();
  EXPECT_TRUE(F().pointerReleased);
  EXPECT_FALSE(F().pointerPressed) << "no virtual press in the frame of a real release";
  Frame();
  ASSERT_TRUE(layer.IsSteering());
  EXPECT_TRUE(F().pointerPressed);

  // A real press while steering: the virtual finger lifts first, the real
  // press shows in the next frame where it happened.
  mouse.Press({300, 400});
  Frame();
  EXPECT_TRUE(F().pointerReleased);
  EXPECT_FALSE(F().pointerPressed);
  EXPECT_FALSE(F().pointerHeld);
  Frame();
  EXPECT_TRUE(F().pointerPressed);
  EXPECT_TRUE(F().pointerHeld);
  EXPECT_FLOAT_EQ(F().pointerPressPosition.x, 300);
  EXPECT_FLOAT_EQ(F().pointerPosition.y, 400);
}

TEST_F(DesktopInputTest, FingerGoesDownOnlyWhereAllowed) {
  std::vector<Vector2> asked;
  bool allowAny = false;
  layer.SetPressAllowedQuery([&](Vector2 p) {
    asked.push_back(p);
    return allowAny || p.y > kHeight * 0.3f;  // the low band is "UI"
  });
  Frame();
  layer.HoldKey(Key::Right);
  Frame();
  ASSERT_TRUE(F().pointerPressed);
  EXPECT_GT(F().pointerPressPosition.y, kHeight * 0.3f) << "the next free place";
  layer.ReleaseKey(Key::Right);
  Frame();

  layer.SetPressAllowedQuery([&](Vector2) { return allowAny; });  // a screen full of UI
  layer.HoldKey(Key::Right);
  Frame();
  Frame();
  EXPECT_FALSE(F().pointerHeld) << "no place to go down: no finger";
  allowAny = true;
  Frame();
  EXPECT_TRUE(F().pointerPressed) << "and it goes down once there is one";
}

TEST_F(DesktopInputTest, ActionsFollowTheirKeysAndButtons) {
  std::vector<Action> raised;
  ScopedConnection c = Actions::OnPressed().Subscribe([&](Action a) { raised.push_back(a); });
  Frame();
  mouse.PressKey(Key::Return);  // down one frame, up the next
  Frame();
  EXPECT_TRUE(Actions::Pressed(Action::Submit));
  EXPECT_TRUE(Actions::Held(Action::Submit));
  EXPECT_FALSE(Actions::Pressed(Action::Back));
  Frame();
  EXPECT_FALSE(Actions::Pressed(Action::Submit));
  EXPECT_TRUE(Actions::Released(Action::Submit));

  layer.HoldKey(Key::Space);
  Frame();
  Frame();
  EXPECT_TRUE(Actions::Held(Action::Submit));
  EXPECT_FALSE(Actions::Pressed(Action::Submit)) << "a held key presses once";
  layer.ReleaseKey(Key::Space);
  Frame();

  mouse.PressKey(Key::Escape);
  Frame();
  EXPECT_TRUE(Actions::Pressed(Action::Back));
  Frame();

  layer.gamepads().Plug(1);
  layer.gamepads().SetButton(1, GamepadButton::B, true);  // a tap quicker than a frame
  layer.gamepads().SetButton(1, GamepadButton::B, false);
  Frame();
  EXPECT_TRUE(Actions::Pressed(Action::Back));
  EXPECT_FALSE(Actions::Held(Action::Back));
  layer.gamepads().SetButton(1, GamepadButton::A, true);
  Frame();
  EXPECT_TRUE(Actions::Pressed(Action::Submit));
  layer.gamepads().SetButton(1, GamepadButton::A, false);
  Frame();

  Actions::Inject(Action::Back);
  Frame();
  EXPECT_TRUE(Actions::Pressed(Action::Back));
  Frame();
  EXPECT_TRUE(Actions::Released(Action::Back));
  EXPECT_FALSE(Actions::Held(Action::Back));

  EXPECT_EQ(raised, (std::vector<Action>{Action::Submit, Action::Submit, Action::Back, Action::Back, Action::Submit,
                                         Action::Back}));
}

TEST_F(DesktopInputTest, InjectedKeysReadAsHeldKeys) {
  Frame();
  layer.HoldKey(Key::F3);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::F3));
  EXPECT_TRUE(Input::GetKey(Key::F3));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::F3));
  EXPECT_TRUE(Input::GetKey(Key::F3));
  layer.ReleaseKey(Key::F3);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::F3));
  EXPECT_FALSE(Input::GetKey(Key::F3));
}

// Headless, with no window behind it, the layer still steers.
TEST_F(DesktopInputTest, WorksWithoutAnInnerSource) {
  DesktopInput bare;
  Input::SetSource(&bare);
  Frame();
  bare.HoldKey(Key::D);
  Frame();
  Frame();
  EXPECT_TRUE(F().pointerHeld);
  bare.ReleaseKey(Key::D);
  Frame();
  EXPECT_FALSE(Input::GetKey(Key::D));
  EXPECT_TRUE(F().pointerReleased);
  Frame();
  EXPECT_FALSE(F().pointerHeld) << "nothing of the finger stays behind";
}

}  // namespace
}  // namespace sw
