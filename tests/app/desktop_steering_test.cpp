// Keyboard and controller steering reach the crowd as a drag does: the
// player's ball, its drag input and the input layer together, frames run
// by the platform loop as the app runs them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/desktop_input.h"
#include "engine/platform/app_loop.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/user_input_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

class DesktopSteeringTest : public sw::test::EngineTest {
 protected:
  // A phone's width: the drag's tuning is in screen widths.
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;

  void TearDown() override {
    for (sw::Key k : {sw::Key::Left, sw::Key::Right, sw::Key::A}) layer.ReleaseKey(k);
    sw::Input::SetSource(&layer);
    sw::Input::Sample();  // let go of the keys in the frame the next test starts from
    sw::Input::SetSource(nullptr);
    EngineTest::TearDown();
  }

  /// A fresh level: the drag input and a running ball on a wide road (the
  /// game's side speed), one idle frame behind it at `fps`.
  PlayerBall* Start(double fps) {
    sw::Engine::Get().Reset();
    sw::Screen::SetSize(kReferenceWidth, kReferenceHeight);
    sw::Input::SetSource(&layer);
    layer.gamepads().Clear();
    inputManager = sw::GameObject::Create("UserInputManager")->AddComponent<UserInputManager>();
    content::PlayerTemplateSettings settings;
    settings.leftRightSpeed = 2.0f;  // the game's
    settings.boundZOffset = 0.0f;
    content::RegisterPlayerContent(settings);
    PlayerBall* ball = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
    ball->Init(sw::Vector3::zero(), {30.0f, 1.0f, 400.0f}, BallParameters(0));  // a road far wider than the steer
    ball->StartMove();
    sw::AppLoop::Frame(1.0 / fps);
    return ball;
  }
  /// The crowd's side offset after `seconds` at `fps`, `drive` called before each frame.
  float SteerFor(double fps, double seconds, const std::function<void(int frame, double dt)>& drive) {
    PlayerBall* ball = Start(fps);
    const int frames = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < frames; ++i) {
      drive(i, 1.0 / fps);
      sw::AppLoop::Frame(1.0 / fps);
    }
    return ball->LeftRightRig()->localPosition().z;
  }

  sw::ScriptedInput input;  // the mouse
  sw::DesktopInput layer{&input};
  UserInputManager* inputManager = nullptr;
};

constexpr double kSeconds = 1.0 / 3.0;  // short of the screen's edge at full tilt

TEST_F(DesktopSteeringTest, HeldArrowSteersAsABriskDragAtAnyFrameRate) {
  const float brisk = sw::DesktopInput::kFullTiltWidthsPerSecond * kReferenceWidth;  // pixels a second
  float arrowAt[2] = {};
  int n = 0;
  for (double fps : {30.0, 60.0}) {
    SCOPED_TRACE(fps);
    sw::Vector2 finger{kReferenceWidth / 2.0f, 500.0f};
    const float drag = SteerFor(fps, kSeconds, [&](int frame, double dt) {
      if (frame == 0) input.Press(finger);
      finger.x += brisk * static_cast<float>(dt);
      input.MoveTo(finger);
    });
    input.Release();
    const float arrow = SteerFor(fps, kSeconds, [&](int, double) { layer.HoldKey(sw::Key::Right); });
    EXPECT_TRUE(inputManager->IsLeftMousePressed()) << "the drag input sees a finger down";
    layer.ReleaseKey(sw::Key::Right);
    EXPECT_NEAR(arrow, drag, 1e-3f) << "the crowd cannot tell the arrow from the drag";
    // A third of a second at 1.2 widths a second is 0.4 widths; a width
    // steers leftRightSpeed x 18 metres (the drag's tuning).
    EXPECT_NEAR(arrow, 0.4f * 2.0f * 18.0f, 1e-2f);
    arrowAt[n++] = arrow;
  }
  EXPECT_NEAR(arrowAt[0], arrowAt[1], 1e-3f) << "the same way in the same time at 30 and 60 fps";

  const float left = SteerFor(60.0, kSeconds, [&](int, double) { layer.HoldKey(sw::Key::A); });
  layer.ReleaseKey(sw::Key::A);
  EXPECT_NEAR(left, -arrowAt[1], 1e-3f);
}

TEST_F(DesktopSteeringTest, ControllerStickSteersAndLettingGoKeepsTheLane) {
  const float arrow = SteerFor(60.0, kSeconds, [&](int, double) { layer.HoldKey(sw::Key::Left); });
  layer.ReleaseKey(sw::Key::Left);
  const float stick = SteerFor(60.0, kSeconds, [&](int frame, double) {
    if (frame == 0) {
      layer.gamepads().Plug(2);
      layer.gamepads().SetAxis(2, sw::GamepadAxis::LeftX, -1.0f);
    }
  });
  EXPECT_NEAR(stick, arrow, 1e-3f) << "full tilt is the arrow's speed";
  EXPECT_LT(stick, -1.0f);

  layer.gamepads().SetAxis(2, sw::GamepadAxis::LeftX, 0.0f);  // back to rest
  sw::AppLoop::Frame(1.0 / 60.0);
  EXPECT_FALSE(inputManager->IsLeftMousePressed());
  PlayerBall* ball = sw::FindObjectOfType<PlayerBall>();
  ASSERT_NE(ball, nullptr);
  const float lane = ball->LeftRightRig()->localPosition().z;
  for (int i = 0; i < 10; ++i) sw::AppLoop::Frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, lane);
}

TEST_F(DesktopSteeringTest, UnpluggingTheControllerMidSteerReleasesTheFinger) {
  int releases = 0;
  PlayerBall* ball = Start(60.0);
  sw::ScopedConnection released = inputManager->OnMouseRelease.Subscribe([&] { ++releases; });
  layer.gamepads().Plug(9);
  layer.gamepads().SetAxis(9, sw::GamepadAxis::LeftX, 1.0f);
  for (int i = 0; i < 10; ++i) sw::AppLoop::Frame(1.0 / 60.0);
  ASSERT_TRUE(inputManager->IsLeftMousePressed());
  const float before = ball->LeftRightRig()->localPosition().z;
  EXPECT_GT(before, 0.0f);

  layer.gamepads().Unplug(9);
  sw::AppLoop::Frame(1.0 / 60.0);
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(inputManager->IsLeftMousePressed());
  const float lane = ball->LeftRightRig()->localPosition().z;
  for (int i = 0; i < 30; ++i) sw::AppLoop::Frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, lane) << "the crowd keeps its lane";
  EXPECT_EQ(releases, 1);
}

}  // namespace
