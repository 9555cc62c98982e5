// The desktop's input layer: the window's pointer and keys (an inner source:
// SdlInput, or ScriptedInput in tests) plus steering from the keyboard
// (Left/Right, A/D) and game controllers (left stick, d-pad), and the menu
// actions (actions.h).
//
// Steering drives a virtual finger through the same pointer the mouse and
// touch use: it goes down when a steering key or the stick is pushed, moves
// sideways at the push's speed, and is lifted when let go (or when the
// controller holding it is unplugged). The drag input and the UI see an
// ordinary finger, so the crowd steers exactly as with a drag.
//
// Rules a caller must know:
// - A real pointer owns the pointer: steering does nothing while it is held,
//   and a real press lifts the virtual finger first (the press shows in the
//   next frame, so nobody sees a press and a release of one finger at once).
// - The finger goes down only where SetPressAllowedQuery allows (the app
//   keeps it off the UI, so a key never presses a button); with no point
//   allowed, steering waits.
// - It moves over the last frame's real time, stays on the screen, and is
//   not scaled by the game's time scale (the drag input's reader is).
#pragma once

#include <functional>

#include "engine/core/input.h"
#include "engine/input/gamepads.h"

namespace sw {

class DesktopInput final : public InputSource {
 public:
  /// Full-tilt speed of the virtual finger, in screen widths per second: a
  /// brisk drag. The automatic player's finger runs at 0.6-0.7; the game's
  /// 10 m road is about 0.28 widths of drag, so full tilt crosses it in a
  /// quarter second, and a one-frame tap at 60 fps moves the crowd ~0.7 m.
  static constexpr float kFullTiltWidthsPerSecond = 1.2f;
  /// Longest frame the finger moves over; a stall does not fling the crowd.
  static constexpr float kLongestStepSeconds = 0.1f;

  /// `inner` gives the real pointer and keys; null: none (headless).
  explicit DesktopInput(InputSource* inner = nullptr) : inner_(inner) {}

  void SetInner(InputSource* inner) { inner_ = inner; }
  Gamepads& gamepads() { return gamepads_; }
  const Gamepads& gamepads() const { return gamepads_; }

  /// Holds `key` down as the keyboard would, until ReleaseKey (tests, tools).
  void HoldKey(Key key);
  void ReleaseKey(Key key);

  /// Whether the virtual finger may go down at a screen point (pixels,
  /// origin bottom-left). Null: anywhere.
  void SetPressAllowedQuery(std::function<bool(Vector2)> query) { pressAllowed_ = std::move(query); }

  /// Steering wanted at the last sample, -1 (left) .. 1 (right).
  float SteeringAxis() const { return axis_; }
  /// The virtual finger is down.
  bool IsSteering() const { return fingerDown_; }

  void BeginFrame(InputFrame& frame) override;

 private:
  void MergeInjectedKeys(InputFrame& frame);
  void SampleActions(const InputFrame& frame);
  float KeyboardSteering(const InputFrame& frame) const;
  bool PressFinger(InputFrame& frame, float step);
  void MoveFinger(InputFrame& frame, float step);
  void LiftFinger(InputFrame& frame);

  InputSource* inner_ = nullptr;
  Gamepads gamepads_;
  std::function<bool(Vector2)> pressAllowed_;
  bool injectedHeld_[static_cast<int>(Key::Count)] = {};
  bool injectedShown_[static_cast<int>(Key::Count)] = {};  // as last sampled
  float axis_ = 0.0f;
  bool fingerDown_ = false;
  Vector2 finger_;
  bool realPressPending_ = false;  // a real press hidden behind the lifting virtual finger
  Vector2 realPressAt_;
  Vector2 idlePosition_;  // the pointer's place with no inner source
};

}  // namespace sw
