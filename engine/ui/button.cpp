/*
 * Turns pointer events into onClick and a press animation. A left press stores the current x scale
 * and tweens to a smaller one; release, pointer exit or loss of interactability clears the pressed
 * state and tweens back. The click arrives as a separate event and does not depend on that state.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas_group.h"

namespace sw {

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (CanvasGroup* group = GetComponent<CanvasGroup>()) group->SetAlpha(interactable ? 1.0f : disabledAlpha);
  if (!interactable && pressed_) {
    pressed_ = false;
    AnimateScale(restScale_, releaseDurationS);
  }
}

void Button::Click() {
  if (interactable_ && isActiveAndEnabled()) onClick.Raise();
}

void Button::AnimateScale(float target, float duration) {
  if (pressedScale == 1.0f) return;
  Tweens::Kill(transform());
  if (duration <= 0) {
    transform()->SetLocalScale(Vector3::one() * target);
    return;
  }
  DOScale(transform(), target, duration).SetUpdate(true);
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (!interactable_ || eventData.button != PointerButton::Left) return;
  // A repeated press without a release keeps the first sample, since the scale may already be
  // shrunken.
  if (!pressed_) restScale_ = transform()->localScale().x;
  pressed_ = true;
  AnimateScale(restScale_ * pressedScale, pressDurationS);
}

void Button::OnPointerUp(PointerEventData&) {
  if (!pressed_) return;
  pressed_ = false;
  AnimateScale(restScale_, releaseDurationS);
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Click();
}

void Button::OnPointerExit(PointerEventData&) {
  // Sliding off while held: spring back; the release elsewhere is no click.
  if (!pressed_) return;
  pressed_ = false;
  AnimateScale(restScale_, releaseDurationS);
}

void Button::OnDisable() {
  if (pressed_) {
    // The tween has to go first, or it could write over the scale restored here.
    Tweens::Kill(transform());
    transform()->SetLocalScale(Vector3::one() * restScale_);
  }
  pressed_ = false;
}

}  // namespace sw
