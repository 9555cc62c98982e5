// Enter and exit animations of popups: fades and scales of the popup's
// content. The enter animation sets its starting values when the popup is
// created and plays on every show; the exit animation plays on close and its
// completion destroys the popup.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

// Holds the one duration that an animation's tweens share. The default PlayAnimation drops the
// handler without calling it, so a subclass whose caller waits for the end must override it and
// call the handler.
class UIAnimation : public sw::Component {
 public:
  float animationDurationS = 0.25f;
  float AnimationDurationS() const { return animationDurationS; }
  virtual void PlayAnimation(std::function<void()> onCopleteHandler) { (void)onCopleteHandler; }
};

// Base of the enter animations. Subclasses override Awake to put the content into its starting
// look before the first play.
class InAnimation : public UIAnimation {
 protected:
  /// Sets the starting values.
  void Awake() override {}
};

// Adds no starting values, because an exit begins from whatever look the content has at that
// moment.
class OutAnimation : public UIAnimation {};

// Changes opacity only, from 0 to 1, and never calls the handler.
class FadeInAnimation : public InAnimation {
 public:
  sw::CanvasGroup* RootCanvas() const { return rootCanvas.Get(); }
  void PlayAnimation(std::function<void()> onCopleteHandler) override;
  sw::Ref<sw::CanvasGroup> rootCanvas;

 protected:
  void Awake() override;
};

// Fades in from opacityStart while scaling from startAnimationScale to full size. Of the three
// enter animations here, only this one calls the handler.
class FlyInAnimation : public InAnimation {
 public:
  sw::Ref<sw::RectTransform> rootRect;
  sw::Ref<sw::CanvasGroup> rootCanvas;
  float opacityStart = 0.0f;
  sw::Vector3 startAnimationScale{0.8f, 0.8f, 1.0f};

  sw::RectTransform* RootRect() const { return rootRect.Get(); }
  sw::CanvasGroup* RootCanvas() const { return rootCanvas.Get(); }
  float OpacityStart() const { return opacityStart; }
  sw::Vector3 StartAnimationScale() const { return startAnimationScale; }
  void PlayAnimation(std::function<void()> onCopleteHandler) override;

 protected:
  void Awake() override;
};

// Pairs fade and scale like FlyInAnimation, but starts smaller by default (0.6 against 0.8) and
// drops the handler.
class PopInAnimation : public InAnimation {
 public:
  sw::Ref<sw::RectTransform> rootRect;
  sw::Ref<sw::CanvasGroup> rootCanvas;
  sw::Vector3 startAnimationScale{0.6f, 0.6f, 1.0f};
  float alphaStart = 0.0f;

  sw::RectTransform* RootRect() const { return rootRect.Get(); }
  sw::CanvasGroup* RootCanvas() const { return rootCanvas.Get(); }
  sw::Vector3 StartAnimationScale() const { return startAnimationScale; }
  float AlphaStart() const { return alphaStart; }
  void PlayAnimation(std::function<void()> onCopleteHandler) override;

 protected:
  void Awake() override;
};

// Calls the handler when the fade to 0 completes, or at once when there is no canvas group.
class FadeOutAnimation : public OutAnimation {
 public:
  sw::Ref<sw::CanvasGroup> rootCanvas;
  sw::CanvasGroup* RootCanvas() const { return rootCanvas.Get(); }
  void PlayAnimation(std::function<void()> onCopleteHandler) override;
};

// Leaves by growing while it fades. The handler hangs on the scale, so without rootRect it runs at
// once, even if a fade has just started.
class FlyOutAnimation : public OutAnimation {
 public:
  sw::Ref<sw::RectTransform> rootRect;
  sw::Ref<sw::CanvasGroup> rootCanvas;
  float opacityEnd = 0.0f;
  sw::Vector3 endAnimationScale{1.2f, 1.2f, 1.0f};

  sw::RectTransform* RootRect() const { return rootRect.Get(); }
  sw::CanvasGroup* RootCanvas() const { return rootCanvas.Get(); }
  float OpacityEnd() const { return opacityEnd; }
  sw::Vector3 EndAnimationScale() const { return endAnimationScale; }
  void PlayAnimation(std::function<void()> onCopleteHandler) override;
};

// Leaves by shrinking, by default to the scale PopInAnimation starts from. Completion follows the
// scale, as in FlyOutAnimation.
class PopOutAnimation : public OutAnimation {
 public:
  sw::Ref<sw::RectTransform> rootRect;
  sw::Ref<sw::CanvasGroup> rootCanvas;
  sw::Vector3 endAnimationScale{0.6f, 0.6f, 1.0f};
  float alphaEnd = 0.0f;

  sw::RectTransform* RootRect() const { return rootRect.Get(); }
  sw::CanvasGroup* RootCanvas() const { return rootCanvas.Get(); }
  sw::Vector3 EndAnimationScale() const { return endAnimationScale; }
  float AlphaEnd() const { return alphaEnd; }
  void PlayAnimation(std::function<void()> onCopleteHandler) override;
};
