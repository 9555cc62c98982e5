// Menu actions: what a screen asks of the player besides the drag. Submit
// is Enter, Space or a gamepad's A button; Back is Escape (Android's back
// key) or B. The desktop input layer (desktop_input.h) samples them with
// the rest of the input, so they read the same in every phase of a frame:
//
//   if (sw::Actions::Pressed(sw::Action::Submit)) Confirm();
//   back_ = sw::Actions::OnPressed().Subscribe([this](sw::Action a) { ... });
//
// OnPressed is raised while input is sampled, before the frame's hooks run.
// Without the layer installed as the input source nothing is ever pressed.
#pragma once

#include "engine/core/event.h"

namespace sw {

enum class Action { Submit, Back, Count };

class Actions {
 public:
  /// Went down in this frame (a tap shorter than a frame counts too).
  static bool Pressed(Action action);
  /// Down now.
  static bool Held(Action action);
  /// Came up in this frame.
  static bool Released(Action action);
  /// Raised once per press, during input sampling.
  static Event<Action>& OnPressed();
  /// Headless: the action is pressed at the next sample and released at the
  /// one after, as a tap of its key would be.
  static void Inject(Action action);
  /// Forgets every held action and pending injection (an engine reset).
  static void Clear();
};

}  // namespace sw
