/*
 * Moves a row of elements with the finger, turns a long enough drag into a change of focus and
 * glides the row to its new place. The pointer handlers record the drag and shift the strip;
 * StepFrame, run once a frame, advances the glide, judges the drag and places the elements.
 * lastScreenPosition_ is the offset a drag or glide step starts from, screenPosition_ the offset
 * drawn, and lerpPosition_ the target with its sign reversed.
 */
#include "game/ui/carousel_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"

// ---- elements -----------------------------------------------------------------

void CarouselViewElementBase::SetFocused() { ScaleTo(1.0f, kFocusedScaleS); }

void CarouselViewElementBase::SetUnFocued() { ScaleTo(kUnfocusedScale, kUnfocusedScaleS); }

void CarouselViewElementBase::RefreshFocus(bool isFocused) {
  if (isFocused)
    SetFocused();
  else
    SetUnFocued();
}

// A scale stopped half way is picked up by the next RefreshFocus, since no tween is running then.
void CarouselViewElementBase::OnDisable() {
  if (sw::RectTransform* root = RootTransform()) sw::Tweens::Kill(root->transform(), false);
}

void CarouselViewElementBase::ScaleTo(float scale, float durationS) {
  sw::RectTransform* root = RootTransform();
  if (!root) return;
  sw::Transform* t = root->transform();
  // The carousel asks every frame: a scale already there, or on its way
  // there, is left to finish.
  const float current = t->localScale().x;
  const bool there = std::fabs(current - scale) < 1e-4f;
  // targetScale_ keeps its value after a tween ends or is killed, so it counts only while one is
  // running.
  if (there || (sw::Tweens::IsTweening(t) && targetScale_ == scale)) return;
  sw::Tweens::Kill(t, false);
  targetScale_ = scale;
  sw::DOScale(t, sw::Vector3{scale, scale, 1.0f}, durationS);
}

// ---- the strip ----------------------------------------------------------------

void CarouselViewBase::RefreshValues() {
  elementWidth_ = TemplateWidth();
  for (int i = 1; i < ElementCount(); ++i) {
    if (CarouselViewElementBase* element = carouselCollection_[i].Get())
      if (sw::RectTransform* root = element->RootTransform()) root->SetAnchoredPosition({Stride() * i, 0.0f});
  }
}

// Both offsets land on the target, so the restarted glide has no distance to cover. With a stride
// of 930, index 2 gives -1860, and element 2 is drawn at -1860 + 2 * 930 = 0.
void CarouselViewBase::GoToIndex(int value) {
  current_index = value;
  lerpTimer_ = 0.0f;
  lerpPosition_ = Stride() * value;
  screenPosition_ = -lerpPosition_;
  lastScreenPosition_ = -lerpPosition_;
  RefreshVisualizations();
}

void CarouselViewBase::GoToIndexSmooth(int value) {
  current_index = value;
  lerpTimer_ = 0.0f;
  lerpPosition_ = Stride() * value;
}

void CarouselViewBase::OnBeginDrag(sw::PointerEventData& eventData) {
  if (eventData.button != sw::PointerButton::Left) return;
  // Arms one swipe for this drag; StepFrame disarms it once the threshold is passed, and OnDrag
  // then ignores the rest of the movement.
  canSwipe_ = true;
  isSwiped_ = false;
  mousePositionStartX_ = eventData.position.x;
}

void CarouselViewBase::OnDrag(sw::PointerEventData& eventData) {
  if (eventData.button != sw::PointerButton::Left || !canSwipe_) return;
  mousePositionEndX_ = eventData.position.x;
  dragAmount_ = eventData.position.x - mousePositionStartX_;
  screenPosition_ = lastScreenPosition_ + PixelsToUnits(dragAmount_);
}

void CarouselViewBase::OnEndDrag(sw::PointerEventData& eventData) {
  if (eventData.button != sw::PointerButton::Left) return;
  // A drag that passed the threshold but is released before the next StepFrame still swipes:
  // dragAmount_ and canSwipe_ are kept.
  if (!isSwiped_) screenPosition_ = lastScreenPosition_;
}

void CarouselViewBase::Update() { StepFrame(sw::Time::unscaledDeltaTime()); }

void CarouselViewBase::StepFrame(float deltaTimeS) {
  const int count = ElementCount();
  if (count == 0) return;
  lerpTimer_ += deltaTimeS;
  if (lerpTimer_ < kGlideS) {
    const float t = std::clamp(lerpTimer_ * 3.0f, 0.0f, 1.0f);
    // Each step starts from where the last one ended, so the steps compound: with 0.1 s frames, t
    // is 0.3 and then 0.6, which leaves 70% and then 28% of the distance.
    const float position = lastScreenPosition_ + t * (-lerpPosition_ - lastScreenPosition_);
    screenPosition_ = position;
    lastScreenPosition_ = position;
  }
  if (std::fabs(dragAmount_) > static_cast<float>(swipeThrustHold) && canSwipe_) {
    canSwipe_ = false;
    lastScreenPosition_ = screenPosition_;
    if (current_index < count) {
      CompleteSwipe();
    } else if (current_index == count) {
      // One past the end (GoToIndex may put it there): only a drag back counts.
      if (dragAmount_ > 0)
        CompleteSwipe();
      else
        lerpTimer_ = 0.0f;
    }
    isSwiped_ = true;
  }
  RefreshVisualizations();
}

void CarouselViewBase::CompleteSwipe() {
  const int count = ElementCount();
  lastScreenPosition_ = screenPosition_;
  if (dragAmount_ > 0) {
    if (current_index == 0) {
      GoToIndexSmooth(count - 1);
    } else {
      current_index -= 1;
      lerpTimer_ = 0.0f;
      lerpPosition_ = Stride() * current_index;
    }
  } else if (dragAmount_ < 0) {
    lerpTimer_ = 0.0f;
    if (current_index == count - 1) {
      GoToIndexSmooth(0);
    } else {
      current_index += 1;
      lerpPosition_ = Stride() * current_index;
    }
  }
  dragAmount_ = 0.0f;
  RefreshVisualizations();
  // Raised last, so handlers read the new index and a cleared drag amount.
  onSwiped.Raise();
}

void CarouselViewBase::RefreshVisualizations() {
  for (int i = 0; i < ElementCount(); ++i) {
    CarouselViewElementBase* element = carouselCollection_[i].Get();
    if (!element) continue;
    if (sw::RectTransform* root = element->RootTransform())
      root->SetAnchoredPosition({screenPosition_ + Stride() * i, 0.0f});
    element->RefreshFocus(i == current_index);
  }
}

void CarouselViewBase::ClearElements() { ClearDestroy(carouselCollection_); }

float CarouselViewBase::PixelsToUnits(float pixels) const {
  auto* rect = GetComponent<sw::RectTransform>();
  sw::Canvas* canvas = rect ? rect->canvas() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // At a scale factor of 0.5, a 30 pixel drag moves the strip 60 units.
  return scale > 0 ? pixels / scale : pixels;
}
