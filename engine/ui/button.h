// Button: raises onClick when the primary pointer is pressed and released
// over it (see pointer_events.h for what counts as a click). Listeners are
// added in code:
//
//   ScopedConnection c = button->onClick.Subscribe([this] { OnPlay(); });
//
// While pressed it shrinks to pressedScale (a short tween on its transform)
// and springs back on release, the feel of a casual game's buttons. Not
// interactable: presses and clicks do nothing and its canvas group, if it
// has one, dims to disabledAlpha.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"

namespace sw {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerExitHandler {
 public:
  Event<> onClick;

  float pressedScale = 0.94f;  // 1: no press animation
  float pressDurationS = 0.08f;
  float releaseDurationS = 0.12f;
  float disabledAlpha = 0.65f;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool isPressed() const { return pressed_; }

  /// Raises onClick as a tap would (tests, keyboard shortcuts); ignored when
  /// not interactable.
  void Click();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void AnimateScale(float target, float duration);
  bool interactable_ = true;
  bool pressed_ = false;
  float restScale_ = 1.0f;
};

}  // namespace sw
