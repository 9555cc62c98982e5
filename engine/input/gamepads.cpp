/*
 * Keeps one record per plugged controller, found by a linear search on its id, and answers
 * questions about all of them together. Events write stick positions and button states into the
 * records; Steering, Held and Tapped read across them. Taps build up between samples, so the
 * sampler must read them before it calls ClearTaps.
 */
#include "engine/input/gamepads.h"

#include <algorithm>
#include <cmath>

namespace sw {

Gamepads::Pad* Gamepads::Find(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

const Gamepads::Pad* Gamepads::Find(int id) const {
  for (const Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void Gamepads::Plug(int id) {
  if (Find(id)) return;
  Pad pad;
  pad.id = id;
  pads_.push_back(pad);
}

void Gamepads::Unplug(int id) {
  std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
}

void Gamepads::SetAxis(int id, GamepadAxis axis, float value) {
  Pad* pad = Find(id);
  const int a = static_cast<int>(axis);
  if (!pad || a < 0 || a >= kAxes) return;
  // The finite test comes first because std::clamp passes NaN through; a NaN or infinite reading
  // becomes a centred stick.
  pad->axis[a] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Gamepads::SetButton(int id, GamepadButton button, bool down) {
  Pad* pad = Find(id);
  const int b = static_cast<int>(button);
  if (!pad || b < 0 || b >= kButtons) return;
  // Only the change from up to down latches a tap, so repeated down events add none.
  if (down && !pad->held[b]) pad->tapped[b] = true;
  pad->held[b] = down;
}

bool Gamepads::IsPlugged(int id) const { return Find(id) != nullptr; }

float Gamepads::Steering() const {
  float best = 0.0f;
  for (const Pad& p : pads_) {
    const float x = p.axis[static_cast<int>(GamepadAxis::LeftX)];
    // A stick at 0.625 gives (0.625 - 0.25) / 0.75 = 0.5, so steering grows from 0 at the zone's
    // edge without a jump.
    float v = std::fabs(x) <= kDeadZone ? 0.0f : std::copysign((std::fabs(x) - kDeadZone) / (1.0f - kDeadZone), x);
    const bool left = p.held[static_cast<int>(GamepadButton::DpadLeft)];
    const bool right = p.held[static_cast<int>(GamepadButton::DpadRight)];
    if (left != right) v = right ? 1.0f : -1.0f;  // the d-pad is always full tilt
    // On equal pushes in opposite directions the controller plugged in first wins.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return std::clamp(best, -1.0f, 1.0f);
}

bool Gamepads::Held(GamepadButton button) const {
  const int b = static_cast<int>(button);
  if (b < 0 || b >= kButtons) return false;
  return std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.held[b]; });
}

bool Gamepads::Tapped(GamepadButton button) const {
  const int b = static_cast<int>(button);
  if (b < 0 || b >= kButtons) return false;
  return std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.tapped[b]; });
}

void Gamepads::ClearTaps() {
  for (Pad& p : pads_) std::fill(std::begin(p.tapped), std::end(p.tapped), false);
}

}  // namespace sw
