/*
 * Turns pointer events into button looks and callbacks. An accepted press goes to OnSelected,
 * which starts the pressed look; a click runs the callbacks through OnActionExecute and ends in
 * ResetButton, as does dragging off. Subclasses change the look by overriding OnSelected,
 * ResetButton and KillAllAnimations, and they stop old tweens before starting new ones so that two
 * do not drive the same property. UISwitch adds its state flip after the normal click.
 */
#include "game/ui/ui_buttons.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace {
const sw::Vector3 kOne{1.0f, 1.0f, 1.0f};
}

// ---- ButtonBase ---------------------------------------------------------------------

void ButtonBase::SetInteractable(bool interactable) {
  isInteractable = interactable;
  RefreshInteractable();
}

void ButtonBase::RefreshInteractable() {
  // Only the opacity changes here; presses and clicks are refused by the isInteractable checks in
  // the pointer handlers.
  if (rootCanvasGroup) rootCanvasGroup->SetAlpha(isInteractable ? 1.0f : kNotInteractableAlpha);
}

void ButtonBase::KillAllAnimations(bool complete) {
  // The complete flag applies to tweens targeting the button itself; a canvas group fade is
  // stopped where it stands.
  sw::Tweens::Kill(this, complete);
  if (rootCanvasGroup) sw::Tweens::Kill(rootCanvasGroup.Get(), false);
}

void ButtonBase::OnSelected() {
  isSelected_ = true;
  KillAllAnimations(false);
}

void ButtonBase::OnDeselected() { isSelected_ = false; }

void ButtonBase::OnPointerDown(sw::PointerEventData& eventData) {
  // A refused press still resets, so a look left by an earlier press does not stay on screen.
  if (!IsPrimary(eventData) || !isInteractable) {
    ResetButton();
    return;
  }
  isAnimated_ = true;
  OnSelected();
}

void ButtonBase::OnPointerExit(sw::PointerEventData&) {
  // After a click (which deselects) there is nothing to undo.
  if (isClicked_ && !isSelected_) return;
  OnDeselected();
  ResetButton();
}

void ButtonBase::OnPointerClick(sw::PointerEventData& eventData) {
  if (!IsPrimary(eventData) || !isInteractable) {
    ResetButton();
    return;
  }
  isClicked_ = true;
  // Deselecting before the callbacks lets OnPointerExit see a finished click and leave it alone if
  // it arrives while they run.
  OnDeselected();
  OnActionExecute(eventData);
}

void ButtonBase::OnActionExecute(sw::PointerEventData&) {
  // A callback may destroy this button, for example by closing its popup. The reference turns
  // empty then, and it is tested after each call before any member is touched.
  sw::Ref<ButtonBase> self(this);
  onClick.Raise();
  if (!self) return;
  OnClickHandler();
  if (!self) return;
  ResetButton();
}

void ButtonBase::ResetButton() {
  KillAllAnimations(true);
  isAnimated_ = false;
  isClicked_ = false;
}

// ---- SizeButton ------------------------------------------------------------------------

void SizeButton::OnSelected() {
  isSelected_ = true;
  KillAllAnimations(false);
  if (rootRect) sw::DOScale(rootRect->transform(), targetScale, inDurationS);
}

// Eases back to full scale over outDurationS, starting from wherever the stopped press tween left
// it.
void SizeButton::ResetButton() {
  KillAllAnimations(true);
  isAnimated_ = false;
  isClicked_ = false;
  if (rootRect) sw::DOScale(rootRect->transform(), kOne, outDurationS);
}

void SizeButton::KillAllAnimations(bool complete) {
  ButtonBase::KillAllAnimations(complete);
  // Passes false whatever the caller asked for: completing the tween would make the scale jump to
  // its end before the next one starts.
  if (rootRect) sw::Tweens::Kill(rootRect->transform(), false);
}

void SizeButton::OnDisable() {
  if (rootRect) sw::Tweens::Kill(rootRect->transform(), false);
}

// ---- SizeColorButton -----------------------------------------------------------------------

void SizeColorButton::Start() {
  if (rootImage) defaultColor_ = rootImage->color();
  if (rootRect) defaultScale_ = rootRect->transform()->localScale();
}

void SizeColorButton::OnSelected() {
  isSelected_ = true;
  KillAllAnimations(false);
  if (rootImage) sw::DOColor(rootImage.Get(), selectedColor, animationDurationS);
  if (rootRect) sw::DOScale(rootRect->transform(), targetScale, animationDurationS);
}

void SizeColorButton::ResetButton() {
  KillAllAnimations(true);
  isAnimated_ = false;
  isClicked_ = false;
  if (rootImage) sw::DOColor(rootImage.Get(), defaultColor_, resetDurationS);
  if (rootRect) sw::DOScale(rootRect->transform(), defaultScale_, resetDurationS);
}

void SizeColorButton::KillAllAnimations(bool complete) {
  ButtonBase::KillAllAnimations(complete);
  if (rootImage) sw::Tweens::Kill(rootImage.Get(), false);
  if (rootRect) sw::Tweens::Kill(rootRect->transform(), false);
}

void SizeColorButton::OnDisable() { KillAllAnimations(false); }

// ---- LabelColorButton --------------------------------------------------------------------------

void LabelColorButton::OnSelected() {
  isSelected_ = true;
  KillAllAnimations(false);
  if (buttonText) sw::DOColor(buttonText.Get(), selectColor, durationTime);
  if (targetImage) sw::DOColor(targetImage.Get(), selectColor, durationTime);
}

void LabelColorButton::OnPointerDown(sw::PointerEventData& eventData) {
  // The base call goes first: for a refused press it runs ResetButton, whose StopLook would cancel
  // a look started earlier.
  ButtonBase::OnPointerDown(eventData);
  if (buttonText) sw::DOColor(buttonText.Get(), selectColor, durationTime);
  if (targetImage) sw::DOColor(targetImage.Get(), selectColor, durationTime);
  sw::DOScale(transform(), 0.95f, durationTime);
}

void LabelColorButton::ResetButton() {
  // The press look may still be on its way: it must not land after the reset.
  StopLook();
  if (buttonText) sw::DOColor(buttonText.Get(), sw::Color::white(), resetTime);
  if (targetImage) sw::DOColor(targetImage.Get(), sw::Color::white(), resetTime);
  sw::DOScale(transform(), 1.0f, resetTime);
}

void LabelColorButton::StopLook() {
  if (buttonText) sw::Tweens::Kill(buttonText.Get(), false);
  if (targetImage) sw::Tweens::Kill(targetImage.Get(), false);
  sw::Tweens::Kill(transform(), false);
}

void LabelColorButton::OnDisable() {
  sw::Routines::StopAll(this);
  StopLook();
}

// ---- LabelColorTintButton ------------------------------------------------------------------------

void LabelColorTintButton::OnSelected() {
  isSelected_ = true;
  // Stops the endless idle pulse, which would otherwise keep writing the label's colour against
  // the selection tween.
  KillAllAnimations(false);
  if (buttonText) sw::DOColor(buttonText.Get(), selectedColor, selectedDurationS);
}

void LabelColorTintButton::ResetButton() {
  KillAllAnimations(true);
  isAnimated_ = false;
  isClicked_ = false;
  // A label at rest is a pulsing one, so a reset restarts the pulse instead of easing back to a
  // fixed colour.
  StartIdleAnimation();
}

void LabelColorTintButton::KillAllAnimations(bool complete) {
  ButtonBase::KillAllAnimations(complete);
  if (buttonText) sw::Tweens::Kill(buttonText.Get(), complete);
}

void LabelColorTintButton::OnEnable() {
  // The base call resumes the managed routines and must be kept.
  ButtonBase::OnEnable();
  StartIdleAnimation();
}

void LabelColorTintButton::OnDisable() {
  sw::Routines::StopAll(this);
  if (buttonText) sw::Tweens::Kill(buttonText.Get(), false);
}

void LabelColorTintButton::StartIdleAnimation() {
  if (!buttonText) return;
  sw::Tweens::Kill(buttonText.Get(), false);
  // Setting the colour first gives every pulse the same starting point, wherever the stopped tween
  // left the label.
  buttonText->SetColor(startIdleColor);
  // Minus one loops forever, and Yoyo runs back and forth: at 0.8 s each way a full pulse takes
  // 1.6 s. Only a kill ends it.
  sw::DOColor(buttonText.Get(), targetIdleColor, idleDurationS).SetLoops(-1, sw::LoopType::Yoyo);
}

// ---- UISwitch ----------------------------------------------------------------------------------------

void UISwitch::Start() {
  RefreshAllManagedCoroutines();
  StartManagedCoroutine(WaitFrameAndUpdate());
}

sw::Routine UISwitch::WaitFrameAndUpdate() {
  // The widths are read at the end of the frame, to give the layout time to settle.
  co_await sw::EndOfFrame();
  // The handle's travel is the room left beside it: an indicator 120 wide with a handle 50 wide
  // gives 70. On sits at 0.
  offPosition_ = (indicator ? indicator->rect().width : 0.0f) - (handle ? handle->rect().width : 0.0f);
  onPosition_ = 0.0f;
  // Shows the starting state without raising onStateChanged, since the user has changed nothing.
  SetIsOnWithoutNotify(isOn_);
}

void UISwitch::OnActionExecute(sw::PointerEventData& eventData) {
  sw::Ref<UISwitch> self(this);
  // The onClick listeners run before the flip and still see the old state; onStateChanged reports
  // the new one.
  ButtonBase::OnActionExecute(eventData);
  if (!self) return;
  SetIsOn(!isOn_);
}

// Raises the event even when the state stays the same, so listeners must accept repeats.
void UISwitch::SetIsOn(bool isActive) {
  SetIsOnWithoutNotify(isActive);
  onStateChanged.Raise(isOn_);
}

void UISwitch::SetIsOnWithoutNotify(bool isActive) {
  if (onText) sw::DOFade(onText.Get(), isActive ? 1.0f : 0.0f, animationTimeS);
  if (offText) sw::DOFade(offText.Get(), isActive ? 0.0f : 1.0f, animationTimeS);
  if (handle) sw::DOAnchorPosX(handle.Get(), isActive ? onPosition_ : offPosition_, animationTimeS);
  // The state changes at once, while the texts and the handle catch up over animationTimeS.
  isOn_ = isActive;
}
