/*
 * Runs popup transitions as tweens of a canvas group's opacity and a rectangle's scale. Enter
 * animations set their starting look in Awake, and PlayAnimation then starts the tweens side by
 * side with one shared duration. A missing reference drops its part of the effect, while the exit
 * animations still report completion.
 */
#include "game/ui/ui_animations.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace {

const sw::Vector3 kOne{1.0f, 1.0f, 1.0f};

void SetScale(sw::RectTransform* rect, sw::Vector3 scale) {
  if (rect) rect->transform()->SetLocalScale(scale);
}

void SetAlpha(sw::CanvasGroup* group, float alpha) {
  if (group) group->SetAlpha(alpha);
}

// Scale tween of a rectangle; its completion (or at once, without one) runs `done`.
void ScaleTo(sw::RectTransform* rect, sw::Vector3 end, float duration, std::function<void()> done) {
  // With no tween to wait for, the callback runs here; otherwise a caller that continues from it
  // would never go on.
  if (!rect) {
    if (done) done();
    return;
  }
  sw::Tween t = sw::DOScale(rect->transform(), end, duration);
  if (done) t.OnComplete(std::move(done));
}

// Swaps an empty function for one that does nothing, so the result can be called without a check.
std::function<void()> OrNothing(std::function<void()> fn) {
  return fn ? std::move(fn) : [] {};
}

}  // namespace

void FadeInAnimation::Awake() { SetAlpha(rootCanvas.Get(), 0.0f); }

// The handler is ignored, so no caller can wait for this fade to finish.
void FadeInAnimation::PlayAnimation(std::function<void()>) {
  if (!rootCanvas) return;
  // A replay starts from invisible again, whatever opacity the last one left.
  rootCanvas->SetAlpha(0.0f);
  sw::DOFade(rootCanvas.Get(), 1.0f, animationDurationS);
}

void FlyInAnimation::Awake() {
  if (rootRect) rootRect->ForceUpdateRectTransforms();
  SetAlpha(rootCanvas.Get(), opacityStart);
  SetScale(rootRect.Get(), startAnimationScale);
}

void FlyInAnimation::PlayAnimation(std::function<void()> onCopleteHandler) {
  if (rootCanvas) sw::DOFade(rootCanvas.Get(), 1.0f, animationDurationS);
  // The scale tween carries the completion; the fade lasts equally long but reports nothing.
  ScaleTo(rootRect.Get(), kOne, animationDurationS, OrNothing(std::move(onCopleteHandler)));
}

void PopInAnimation::Awake() {
  SetScale(rootRect.Get(), startAnimationScale);
  SetAlpha(rootCanvas.Get(), alphaStart);
}

void PopInAnimation::PlayAnimation(std::function<void()>) {
  if (rootCanvas) sw::DOFade(rootCanvas.Get(), 1.0f, animationDurationS);
  ScaleTo(rootRect.Get(), kOne, animationDurationS, nullptr);
}

void FadeOutAnimation::PlayAnimation(std::function<void()> onCopleteHandler) {
  if (!rootCanvas) {
    if (onCopleteHandler) onCopleteHandler();
    return;
  }
  sw::Tween t = sw::DOFade(rootCanvas.Get(), 0.0f, animationDurationS);
  if (onCopleteHandler) t.OnComplete(std::move(onCopleteHandler));
}

void FlyOutAnimation::PlayAnimation(std::function<void()> onCopleteHandler) {
  if (rootCanvas) sw::DOFade(rootCanvas.Get(), opacityEnd, animationDurationS);
  ScaleTo(rootRect.Get(), endAnimationScale, animationDurationS, OrNothing(std::move(onCopleteHandler)));
}

void PopOutAnimation::PlayAnimation(std::function<void()> onCopleteHandler) {
  if (rootCanvas) sw::DOFade(rootCanvas.Get(), alphaEnd, animationDurationS);
  ScaleTo(rootRect.Get(), endAnimationScale, animationDurationS, OrNothing(std::move(onCopleteHandler)));
}
