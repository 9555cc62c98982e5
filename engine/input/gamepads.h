// The game controllers plugged in now: each one's left stick and buttons,
// by the id its backend gave it. The SDL backend (sdl_gamepads.h) feeds it
// from SDL's game controller events; tests plug in a simulated controller
// with the same calls:
//
//   pads.Plug(7);
//   pads.SetAxis(7, GamepadAxis::LeftX, 1.0f);  // full right
//   pads.Unplug(7);                              // everything it held is let go
#pragma once

#include <vector>

namespace sw {

enum class GamepadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class GamepadAxis { LeftX, LeftY, Count };  // -1..1; x to the right, y up

class Gamepads {
 public:
  /// Stick travel that counts as rest: worn sticks never centre exactly.
  static constexpr float kDeadZone = 0.25f;

  /// A controller came in; plugging one twice changes nothing.
  void Plug(int id);
  /// It went: its stick and buttons no longer count. Unknown ids are ignored.
  void Unplug(int id);
  /// `value` is clamped to -1..1. Ignored for a controller not plugged in.
  void SetAxis(int id, GamepadAxis axis, float value);
  /// Ignored for a controller not plugged in.
  void SetButton(int id, GamepadButton button, bool down);

  bool IsPlugged(int id) const;
  int Count() const { return static_cast<int>(pads_.size()); }

  /// Sideways steering of all controllers, -1..1: the left stick past its
  /// dead zone (rescaled so the zone's edge is 0 and full tilt 1) or the
  /// d-pad; of several controllers the one pushed furthest wins.
  float Steering() const;
  /// Down on any controller now.
  bool Held(GamepadButton button) const;
  /// Went down on any controller since the last ClearTaps(), even if up again.
  bool Tapped(GamepadButton button) const;
  /// Called once per input sample, after reading Tapped().
  void ClearTaps();
  void Clear() { pads_.clear(); }

 private:
  static constexpr int kButtons = static_cast<int>(GamepadButton::Count);
  static constexpr int kAxes = static_cast<int>(GamepadAxis::Count);
  struct Pad {
    int id = 0;
    float axis[kAxes] = {};
    bool held[kButtons] = {};
    bool tapped[kButtons] = {};
  };
  Pad* Find(int id);
  const Pad* Find(int id) const;

  std::vector<Pad> pads_;
};

}  // namespace sw
