// A horizontally swiped strip of elements: one element is focused (full
// size, the others shrink a little), a drag moves the strip with the finger
// and a drag longer than swipeThrustHold screen pixels moves the focus by
// one element, wrapping around at both ends. A shorter drag snaps back.
//
//   class SkinPage : public CarouselViewElement<PageData> { void DrawElement(const PageData&) override; };
//   auto* carousel = go->AddComponent<CarouselView<SkinPage, PageData>>();
//   carousel->elementTemplate = [](sw::Transform* parent) { ... return pageRoot; };
//   carousel->SetCollection(pages);
//
// The strip is laid out from the carousel's centre: element i sits
// (elementWidth + image_gap) * i to the right of the focused position. The
// carousel's own rectangle needs a graphic that takes hits (it may be
// transparent) so drags that start between the elements reach it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "game/util/utils_scene.h"

/// What the carousel needs of every element, whatever its data.
class CarouselViewElementBase : public sw::Component {
 public:
  static constexpr float kFocusedScaleS = 0.15f;
  static constexpr float kUnfocusedScaleS = 0.1f;
  static constexpr float kUnfocusedScale = 0.85f;

  sw::Ref<sw::RectTransform> rootTransform;  // template data: the element's rectangle
  sw::RectTransform* RootTransform() const { return rootTransform.Get(); }

  /// Grows back to full size.
  virtual void SetFocused();
  /// Shrinks to kUnfocusedScale.
  virtual void SetUnFocued();
  void RefreshFocus(bool isFocused);

 protected:
  /// Stops the scale animation where it stands.
  void OnDisable() override;

 private:
  void ScaleTo(float scale, float durationS);
  float targetScale_ = -1.0f;  // of the running scale animation
};

template <typename U>
class CarouselViewElement : public CarouselViewElementBase {
 public:
  /// Fills the element from one data item.
  virtual void DrawElement(const U& source) = 0;
};

/// The swipe and glide rules, for elements of any kind.
class CarouselViewBase : public sw::Component,
                         public sw::IBeginDragHandler,
                         public sw::IDragHandler,
                         public sw::IEndDragHandler {
 public:
  static constexpr float kGlideS = 0.333f;

  // Template data.
  float image_gap = 30.0f;   // canvas units between neighbouring elements
  int swipeThrustHold = 30;  // screen pixels a drag must exceed to swipe
  sw::Event<> onSwiped;      // after every completed swipe

  sw::Event<>& OnSwiped() { return onSwiped; }

  int current_index = 0;  // the focused element

  /// The spawned elements, in order.
  const std::vector<sw::Ref<CarouselViewElementBase>>& CarouselCollection() const { return carouselCollection_; }
  int ElementCount() const { return static_cast<int>(carouselCollection_.size()); }
  float ElementWidth() const { return elementWidth_; }
  /// Distance between neighbouring elements' centres, canvas units.
  float Stride() const { return elementWidth_ + image_gap; }
  float ScreenPosition() const { return screenPosition_; }
  float LastScreenPosition() const { return lastScreenPosition_; }
  float LerpPosition() const { return lerpPosition_; }
  float DragAmount() const { return dragAmount_; }
  bool IsSwiped() const { return isSwiped_; }
  bool CanSwipe() const { return canSwipe_; }

  /// Takes the template's width again and lines the elements up from index 1 on.
  void RefreshValues();
  /// Focuses `value` at once (the strip jumps there).
  void GoToIndex(int value);
  /// Focuses `value`; the strip glides there over kGlideS.
  void GoToIndexSmooth(int value);
  /// Places every element at the strip's position and asks it to (un)focus.
  void RefreshVisualizations();

  void OnBeginDrag(sw::PointerEventData& eventData) override;
  void OnDrag(sw::PointerEventData& eventData) override;
  void OnEndDrag(sw::PointerEventData& eventData) override;

  /// One frame of the glide and the swipe test (Update calls it).
  void StepFrame(float deltaTimeS);

 protected:
  void Update() override;
  /// The width of one element, canvas units.
  virtual float TemplateWidth() = 0;
  /// Destroys the spawned elements.
  void ClearElements();
  void AddElement(CarouselViewElementBase* element) { carouselCollection_.emplace_back(element); }

 private:
  void CompleteSwipe();
  /// Screen pixels to canvas units (the strip follows the finger exactly).
  float PixelsToUnits(float pixels) const;

  bool canSwipe_ = false;
  bool isSwiped_ = false;
  float elementWidth_ = 0.0f;
  float lerpTimer_ = kGlideS;  // nothing to glide at first
  float lerpPosition_ = 0.0f;
  float mousePositionStartX_ = 0.0f;
  float mousePositionEndX_ = 0.0f;
  float dragAmount_ = 0.0f;
  float screenPosition_ = 0.0f;
  float lastScreenPosition_ = 0.0f;
  std::vector<sw::Ref<CarouselViewElementBase>> carouselCollection_;
};

/// A carousel of elements T (a CarouselViewElement<U>) drawn from data U.
template <typename T, typename U>
class CarouselView : public CarouselViewBase {
 public:
  /// Template data: builds one element (its root carries the T).
  sw::Templates::Builder elementTemplate;

  /// Data items for the owner's bookkeeping; SetCollection leaves it alone.
  std::vector<U> CollectionElements;

  /// Replaces the elements: one spawned copy of the template per item, drawn
  /// from it, in order; then the strip is lined up again.
  void SetCollection(const std::vector<U>& collection) {
    ClearElements();
    templateWidth_ = -1.0f;
    for (const U& item : collection) {
      if (!elementTemplate) break;
      sw::GameObject* go = sw::Templates::Spawn(elementTemplate, transform());
      T* element = go ? go->GetComponent<T>() : nullptr;
      if (!element) {
        if (go) sw::Destroy(go);
        break;
      }
      ResetParent(go->transform(), transform(), true);
      element->DrawElement(item);
      AddElement(element);
      if (templateWidth_ < 0 && element->RootTransform()) templateWidth_ = element->RootTransform()->rect().width;
    }
    RefreshValues();
  }

 protected:
  // Every copy of the template has the template's width: the first one tells.
  float TemplateWidth() override { return templateWidth_ < 0 ? 0.0f : templateWidth_; }

 private:
  float templateWidth_ = -1.0f;
};
