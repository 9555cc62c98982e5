// Popups: a controller, a model and a view on the popup's root object,
// spawned from a template and shown, hidden, queued and closed by
// PopUpManager. A popup is visible exactly when its root object is active;
// every hide and show runs the enable and disable hooks, so events are
// detached while hidden and the show delay and enter animation run again on
// every show.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/ui/pop_up_prority.h"
#include "game/ui/ui_routine_behavior.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace sw {
class Camera;
}  // namespace sw

class ButtonBase;
class PopUpModel;
class PopUpView;
class PopUpController;

class PopUpController : public UIRoutineBehavior {
 public:
  using PopUpPrority = PopUpProrities::PopUpPrority;

  // Template data.
  PopUpPrority prority = PopUpProrities::NORMAL;
  sw::Ref<PopUpModel> model;
  sw::Ref<PopUpView> view;
  sw::Ref<sw::Canvas> popUpCanvas;
  sw::Ref<sw::CanvasGroup> popUpCanvasGroup;
  float showDelayS = 0.0f;
  // Keys and gamepads on a desktop: the button Enter, Space and pad A press
  // (PLAY, NEXT, TRY AGAIN), and whether Esc and pad B close the popup.
  sw::Ref<ButtonBase> defaultButton;
  bool closeOnBack = false;

  sw::Event<> OnPopUpClose;

  PopUpPrority Prority() const { return prority; }
  PopUpModel* Model() const { return model.Get(); }
  PopUpView* View() const { return view.Get(); }
  sw::Canvas* PopUpCanvas() const { return popUpCanvas.Get(); }
  sw::CanvasGroup* PopUpCanvasGroup() const { return popUpCanvasGroup.Get(); }
  float ShowDelayS() const { return showDelayS; }

  virtual void AttachEvents();
  virtual void DettachEvents();
  /// Right after the spawn: makes the popup visible and initialises model
  /// and view. Overrides call this first.
  virtual void Initialize();

  /// Leaves the manager's bookkeeping, tells the listeners, locks the popup
  /// and plays its exit animation, which destroys it (or destroys it at once).
  void ClosePopUp();
  /// Hides a visible popup, shows a hidden one.
  void TogglePopUp();
  void SetPopUpInteractable(bool isInteractable);
  /// What Esc or pad B does to a popup with closeOnBack: close it (a dialog answers no).
  virtual void OnBackPressed() { ClosePopUp(); }
  /// What Enter, Space or pad A press now: the default button; a popup whose
  /// main button changes as it goes names the one showing.
  virtual ButtonBase* SubmitButton() const;

  template <typename T>
  T* GetModel() const {
    return dynamic_cast<T*>(GetComponent<PopUpModel>());
  }
  template <typename T>
  T* GetView() const {
    return dynamic_cast<T*>(GetComponent<PopUpView>());
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void InitializeCanvasCamera(sw::Camera* mainCamera);
  void TryPlayEnterAnimation();
  sw::Routine _WaitAndShowPopup();
  sw::Routine showDelay_;  // the delay of the latest show
};

class PopUpModel : public UIRoutineBehavior {
 public:
  // Template data. autoCloseTime is in milliseconds; 0 or less: no auto-close.
  bool isPauseOnEnable = false;
  float autoCloseTime = 0.0f;

  bool IsPauseOnEnable() const { return isPauseOnEnable; }
  float AutoCloseTime() const { return autoCloseTime; }

  virtual void ClosePopUp() {}
  virtual void Initialize() {}
  /// Managed routines pause while an overlap popup is showing.
  virtual void AttachEvents();
  virtual void DettachEvents();
  virtual void HidePopUp();
  virtual void ShowPopUp();

  /// Closes the popup after `closeTimeMs` milliseconds.
  void SetClosingTime(float closeTimeMs);

  template <typename T>
  T* GetView() const {
    return dynamic_cast<T*>(GetComponent<PopUpView>());
  }
  template <typename T>
  T* GetController() const {
    return dynamic_cast<T*>(GetComponent<PopUpController>());
  }

 protected:
  void OnEnable() override;

 private:
  sw::Routine WaitAndClose(float timeToWait);
  sw::Routine autoClose_;  // the auto-close wait of the latest show
  sw::ScopedConnection overlapOpen_;
  sw::ScopedConnection overlapClose_;
};

class PopUpView : public UIRoutineBehavior {
 public:
  virtual void ClosePopUp() {}
  virtual void Initialize() {}
  virtual void AttachEvents() {}
  virtual void DettachEvents() {}
  /// The first frame the popup is visible.
  virtual void CustomStart() {}

  template <typename T>
  T* GetModel() const {
    return dynamic_cast<T*>(GetComponent<PopUpModel>());
  }
  template <typename T>
  T* GetController() const {
    return dynamic_cast<T*>(GetComponent<PopUpController>());
  }
};
