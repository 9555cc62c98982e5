// Animated buttons: a press plays a selection animation, a release over the
// button runs the click callbacks and springs back, a press dragged off
// resets it. A button that is not interactable dims its canvas group and
// only resets on presses and clicks. UISwitch is an on/off switch built on
// the same base.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"
#include "game/ui/ui_routine_behavior.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

class ButtonBase : public UIRoutineBehavior,
                   public sw::IPointerClickHandler,
                   public sw::IPointerDownHandler,
                   public sw::IPointerUpHandler,
                   public sw::IPointerEnterHandler,
                   public sw::IPointerExitHandler,
                   public sw::IPointerMoveHandler {
 public:
  /// Opacity of the root canvas group while not interactable.
  static constexpr float kNotInteractableAlpha = 0.65f;

  // Template data.
  bool isInteractable = true;
  sw::Ref<sw::CanvasGroup> rootCanvasGroup;
  float inDurationS = 0.1f;
  float outDurationS = 0.1f;
  sw::Event<> onClick;

  bool IsInteractable() const { return isInteractable; }
  sw::CanvasGroup* RootCanvasGroup() const { return rootCanvasGroup.Get(); }
  float InDurationS() const { return inDurationS; }
  float OutDurationS() const { return outDurationS; }
  sw::Event<>& OnClick() { return onClick; }
  bool IsAnimated() const { return isAnimated_; }

  virtual void OnMove(sw::PointerEventData& eventData) { (void)eventData; }
  virtual void OnClickHandler() {}
  virtual void RefreshInteractable();
  virtual void KillAllAnimations(bool complete);
  virtual void OnSelected();
  virtual void OnDeselected();
  void OnPointerDown(sw::PointerEventData& eventData) override;
  void OnPointerUp(sw::PointerEventData& eventData) override { (void)eventData; }
  void OnPointerEnter(sw::PointerEventData& eventData) override { (void)eventData; }
  void OnPointerExit(sw::PointerEventData& eventData) override;
  virtual void ResetButton();
  virtual void OnActionExecute(sw::PointerEventData& eventData);

  void SetInteractable(bool interactable);
  void OnPointerClick(sw::PointerEventData& eventData) final;
  void OnPointerMove(sw::PointerEventData& eventData) final { OnMove(eventData); }

 protected:
  static bool IsPrimary(const sw::PointerEventData& eventData) { return eventData.button == sw::PointerButton::Left; }
  bool isAnimated_ = false;
  bool isClicked_ = false;
  bool isSelected_ = false;
};

/// Grows to targetScale while pressed.
class SizeButton : public ButtonBase {
 public:
  sw::Ref<sw::RectTransform> rootRect;
  sw::Vector3 targetScale{0.92f, 0.92f, 1.0f};

  void OnSelected() override;
  void ResetButton() override;
  void KillAllAnimations(bool complete) override;

 protected:
  void OnDisable() override;
};

/// Tints its image and scales while pressed; springs back to the colour and
/// scale it had on its first frame.
class SizeColorButton : public ButtonBase {
 public:
  sw::Ref<sw::RectTransform> rootRect;
  sw::Ref<sw::UIImage> rootImage;
  float animationDurationS = 0.1f;
  float resetDurationS = 0.1f;
  sw::Color selectedColor = sw::Color(0.85f, 0.85f, 0.85f, 1.0f);
  sw::Vector3 targetScale{0.92f, 0.92f, 1.0f};

  void OnSelected() override;
  void ResetButton() override;
  void KillAllAnimations(bool complete) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  sw::Vector3 defaultScale_{1.0f, 1.0f, 1.0f};
  sw::Color defaultColor_ = sw::Color::white();
};

/// Tints its label and image and shrinks a little while pressed, even when
/// not interactable (the press shows; no callbacks run).
class LabelColorButton : public ButtonBase {
 public:
  sw::Ref<sw::Text> buttonText;
  sw::Ref<sw::UIImage> targetImage;
  float durationTime = 0.15f;
  float resetTime = 0.1f;
  sw::Color selectColor = sw::Color(0.8f, 0.8f, 0.8f, 1.0f);

  void OnSelected() override;
  void OnPointerDown(sw::PointerEventData& eventData) override;
  void ResetButton() override;

 protected:
  void OnDisable() override;

 private:
  void StopLook();
};

/// A label that pulses between two colours while idle.
class LabelColorTintButton : public ButtonBase {
 public:
  sw::Ref<sw::Text> buttonText;
  float idleDurationS = 0.8f;
  float selectedDurationS = 0.1f;
  sw::Color targetIdleColor = sw::Color(0, 0, 0, 0);
  sw::Color startIdleColor = sw::Color(1, 1, 1, 1);
  sw::Color selectedColor = sw::Color(1, 0.8f, 0.3f, 1);

  void OnSelected() override;
  void ResetButton() override;
  void KillAllAnimations(bool complete) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartIdleAnimation();
};

/// On/off switch: every click flips it and reports the new state.
class UISwitch : public ButtonBase {
 public:
  sw::Event<bool> onStateChanged;
  sw::Ref<sw::RectTransform> handle;
  sw::Ref<sw::RectTransform> indicator;
  float animationTimeS = 0.15f;
  sw::Ref<sw::Text> onText;
  sw::Ref<sw::Text> offText;

  sw::Event<bool>& OnStateChanged() { return onStateChanged; }
  sw::RectTransform* Handle() const { return handle.Get(); }
  sw::RectTransform* Indicator() const { return indicator.Get(); }
  float AnimationTimeS() const { return animationTimeS; }
  sw::Text* OnText() const { return onText.Get(); }
  sw::Text* OffText() const { return offText.Get(); }
  bool IsOn() const { return isOn_; }
  /// The starting state (template data); the knob is placed on the first frame.
  void SetInitialState(bool isOn) { isOn_ = isOn; }

  void OnActionExecute(sw::PointerEventData& eventData) override;
  void SetIsOn(bool isActive);
  void SetIsOnWithoutNotify(bool isActive);

 protected:
  void Start() override;

 private:
  sw::Routine WaitFrameAndUpdate();
  float onPosition_ = 0.0f;
  float offPosition_ = 0.0f;
  bool isOn_ = true;
};
