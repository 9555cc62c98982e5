#include "engine/input/desktop_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/actions_internal.h"

namespace sw {

namespace {
constexpr int K(Key k) { return static_cast<int>(k); }
constexpr int kKeys = static_cast<int>(Key::Count);

// Where the virtual finger goes down, tried in turn: the middle of the
// screen's width, low where a thumb steers, then higher (fractions of the height).
constexpr float kPressHeights[] = {0.25f, 0.4f, 0.55f, 0.1f};
}  // namespace

void DesktopInput::HoldKey(Key key) {
  if (K(key) > 0 && K(key) < kKeys) injectedHeld_[K(key)] = true;
}

void DesktopInput::ReleaseKey(Key key) {
  if (K(key) > 0 && K(key) < kKeys) injectedHeld_[K(key)] = false;
}

void DesktopInput::MergeInjectedKeys(InputFrame& frame) {
  for (int k = 1; k < kKeys; ++k) {
    const bool now = injectedHeld_[k], was = injectedShown_[k];
    if (now) {
      frame.keyHeld[k] = true;
      frame.keyReleased[k] = false;
      if (!was) frame.keyPressed[k] = true;
    } else if (was) {
      // Only this layer held it; a source that never writes its keys would
      // leave it down.
      frame.keyHeld[k] = false;
      frame.keyReleased[k] = true;
    }
    injectedShown_[k] = now;
  }
}

void DesktopInput::SampleActions(const InputFrame& frame) {
  using actions_internal::kActionCount;
  bool held[kActionCount] = {};
  bool tapped[kActionCount] = {};
  auto key = [&](Action a, Key k) {
    held[static_cast<int>(a)] |= frame.keyHeld[K(k)];
    tapped[static_cast<int>(a)] |= frame.keyPressed[K(k)];
  };
  auto pad = [&](Action a, GamepadButton b) {
    held[static_cast<int>(a)] |= gamepads_.Held(b);
    tapped[static_cast<int>(a)] |= gamepads_.Tapped(b);
  };
  key(Action::Submit, Key::Return);
  key(Action::Submit, Key::Space);
  pad(Action::Submit, GamepadButton::A);
  key(Action::Back, Key::Escape);
  pad(Action::Back, GamepadButton::B);
  gamepads_.ClearTaps();
  actions_internal::Sample(held, tapped);
}

float DesktopInput::KeyboardSteering(const InputFrame& frame) const {
  const bool left = frame.keyHeld[K(Key::Left)] || frame.keyHeld[K(Key::A)];
  const bool right = frame.keyHeld[K(Key::Right)] || frame.keyHeld[K(Key::D)];
  return static_cast<float>(right) - static_cast<float>(left);
}

bool DesktopInput::PressFinger(InputFrame& frame, float step) {
  const float w = static_cast<float>(std::max(1, Screen::width()));
  const float h = static_cast<float>(std::max(1, Screen::height()));
  for (float height : kPressHeights) {
    const Vector2 at{std::floor(w * 0.5f), std::floor(h * height)};
    if (pressAllowed_ && !pressAllowed_(at)) continue;
    fingerDown_ = true;
    finger_ = at;
    frame.pointerPressed = true;
    frame.pointerPressPosition = at;
    // It moves in the frame it goes down, so a press steers at once.
    MoveFinger(frame, step);
    return true;
  }
  return false;
}

void DesktopInput::MoveFinger(InputFrame& frame, float step) {
  const float w = static_cast<float>(std::max(1, Screen::width()));
  // A finger stops at the screen's edge: a screen width is far more than a
  // road's, so this only ends a drag that has long hit the road's side.
  finger_.x = std::clamp(finger_.x + step * w, 0.0f, w - 1.0f);
  frame.pointerHeld = true;
  frame.pointerReleased = false;
  frame.pointerPosition = finger_;
}

void DesktopInput::LiftFinger(InputFrame& frame) {
  fingerDown_ = false;
  frame.pointerHeld = false;
  frame.pointerPressed = false;
  frame.pointerReleased = true;
  frame.pointerPosition = finger_;
}

void DesktopInput::BeginFrame(InputFrame& frame) {
  if (inner_) {
    inner_->BeginFrame(frame);
  } else {
    // No real pointer: nothing of the virtual finger's may stay in the frame.
    frame.pointerHeld = false;
    frame.pointerPosition = idlePosition_;
  }
  MergeInjectedKeys(frame);
  SampleActions(frame);

  axis_ = std::clamp(KeyboardSteering(frame) + gamepads_.Steering(), -1.0f, 1.0f);
  const float dt = std::clamp(Time::unscaledDeltaTime(), 0.0f, kLongestStepSeconds);
  const float step = axis_ * kFullTiltWidthsPerSecond * dt;  // screen widths this frame

  const bool realHeld = frame.pointerHeld, realPressed = frame.pointerPressed;
  const bool realReleased = frame.pointerReleased;

  if (fingerDown_) {
    if (realPressed || realHeld) {
      realPressPending_ = true;
      realPressAt_ = realPressed ? frame.pointerPressPosition : frame.pointerPosition;
      LiftFinger(frame);
    } else if (axis_ == 0.0f) {
      LiftFinger(frame);
    } else {
      MoveFinger(frame, step);
    }
    return;
  }
  if (realPressPending_) {
    // The press the lifting finger hid, now that the lift has been seen.
    realPressPending_ = false;
    if (realHeld || realReleased) {
      frame.pointerPressed = true;
      frame.pointerPressPosition = realPressAt_;
    }
    return;
  }
  // The real pointer owns the pointer; a release in this frame is its own.
  if (axis_ != 0.0f && !realHeld && !realPressed && !realReleased) PressFinger(frame, step);
}

}  // namespace sw
