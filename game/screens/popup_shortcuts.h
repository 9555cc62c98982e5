// Keys and gamepad buttons for the screens, on a desktop: Submit (Enter,
// Space, pad A) presses the default button of the popup on top; Back (Esc,
// pad B) closes a popup that may be closed that way, and during a run opens
// the settings as a pause: game time stands still until they close. With a
// full-screen ad up, either closes it once closing is allowed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/input/actions.h"

class PopUpController;

class PopUpShortcuts : public sw::Component {
 public:
  /// What a press of `action` does now; true when it did something.
  bool Handle(sw::Action action);
  /// The popup that a Back press opened as a pause, while it is open.
  PopUpController* PausePopUp() const { return pause_.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Submit(PopUpController* top);
  bool Back(PopUpController* top);
  void Resume();

  sw::ScopedConnection pressed_;
  sw::ScopedConnection pauseClosed_;
  sw::Ref<PopUpController> pause_;
  float timeScaleBeforePause_ = 1.0f;
  bool paused_ = false;
};
