/*
 * Takes a popup from its spawn through each show to its destruction. A show either starts the
 * enter animation at once or waits with the canvas switched off, while the model may start its own
 * auto-close wait. Both keep a handle to their latest wait so that the next show can drop it. The
 * end of the auto-close wait runs the controller's ClosePopUp, which passes the close on to model
 * and view before the root goes.
 */
#include "game/ui/pop_up_screen.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_animations.h"
#include "game/ui/ui_buttons.h"

// ---- controller -----------------------------------------------------------------

ButtonBase* PopUpController::SubmitButton() const { return defaultButton.Get(); }

void PopUpController::AttachEvents() {
  if (model) model->AttachEvents();
  if (view) view->AttachEvents();
}

void PopUpController::DettachEvents() {
  if (model) model->DettachEvents();
  if (view) view->DettachEvents();
}

// The root is activated first, so for a root that was inactive the enable hooks, and AttachEvents
// with them, run before the model and view are initialised.
void PopUpController::Initialize() {
  gameObject()->SetActive(true);
  if (model) model->Initialize();
  if (view) view->Initialize();
  InitializeCanvasCamera(sw::Camera::main());
}

void PopUpController::OnEnable() {
  // Each show waits its own delay: the delay of an earlier show, cut short
  // by a hide, must not resume now and skip the rest of its wait.
  if (showDelay_.valid()) RemoveCoroutineByWorker(showDelay_);
  showDelay_ = sw::Routine();
  UIRoutineBehavior::OnEnable();
  if (showDelayS > 0.0f) {
    // Only the canvas is switched off. Deactivating the object would count as a hide and run
    // OnDisable in the middle of the show.
    if (popUpCanvas) popUpCanvas->SetEnabled(false);
    showDelay_ = _WaitAndShowPopup();
    StartManagedCoroutine(showDelay_);
  } else {
    TryPlayEnterAnimation();
  }
  // Events attach at once even when a delay is running, so model and view can react before the
  // canvas appears.
  AttachEvents();
}

void PopUpController::OnDisable() {
  UIRoutineBehavior::OnDisable();
  DettachEvents();
}

void PopUpController::Start() {
  if (view) view->CustomStart();
}

void PopUpController::ClosePopUp() {
  // The manager and the listeners run outside code that may destroy this popup. The weak reference
  // is checked after those calls, before any member is touched again.
  sw::Ref<PopUpController> self(this);
  if (PopUpManager* popups = PopUpManager::Instance()) popups->RequestClosePopUp(this);
  if (!self) return;
  OnPopUpClose.Raise();
  if (!self) return;
  // The popup stays on screen while its exit animation plays, so its buttons are locked first; a
  // press then cannot start a second action.
  SetPopUpInteractable(false);
  if (model) model->ClosePopUp();
  if (view) view->ClosePopUp();
  if (!self) return;
  sw::GameObject* root = gameObject();
  if (OutAnimation* out = root->GetComponent<OutAnimation>()) {
    // The animation ends later, when the root may already be gone, so the callback holds a weak
    // reference and not the raw pointer.
    sw::Ref<sw::GameObject> target(root);
    out->PlayAnimation([target] {
      if (target) sw::Destroy(target.Get());
    });
  } else {
    sw::Destroy(root);
  }
}

void PopUpController::TogglePopUp() {
  const bool visible = gameObject()->activeInHierarchy();
  if (model) {
    // With a model the change goes through its virtual hide and show, so an override can add to
    // them; without one the root is switched directly.
    if (visible)
      model->HidePopUp();
    else
      model->ShowPopUp();
  } else {
    gameObject()->SetActive(!visible);
  }
}

void PopUpController::SetPopUpInteractable(bool isInteractable) {
  if (popUpCanvasGroup) popUpCanvasGroup->SetInteractable(isInteractable);
}

void PopUpController::InitializeCanvasCamera(sw::Camera* mainCamera) {
  if (popUpCanvas) popUpCanvas->worldCamera = mainCamera;
}

void PopUpController::TryPlayEnterAnimation() {
  if (InAnimation* in = gameObject()->GetComponent<InAnimation>()) in->PlayAnimation(nullptr);
}

sw::Routine PopUpController::_WaitAndShowPopup() {
  co_await sw::WaitSeconds(showDelayS);
  if (popUpCanvas) popUpCanvas->SetEnabled(true);
  TryPlayEnterAnimation();
}

// ---- model ------------------------------------------------------------------------

void PopUpModel::OnEnable() {
  // Each show counts its own time: the wait of an earlier show (the spawn
  // shows and hides every popup once) would otherwise resume past its wait
  // and close the popup the moment it appears.
  if (autoClose_.valid()) RemoveCoroutineByWorker(autoClose_);
  autoClose_ = sw::Routine();
  UIRoutineBehavior::OnEnable();
  if (autoCloseTime > 0.0f) {
    // Milliseconds become seconds here: an autoCloseTime of 3000 waits 3 seconds.
    autoClose_ = WaitAndClose(autoCloseTime * 0.001f);
    StartManagedCoroutine(autoClose_);
  }
}

void PopUpModel::AttachEvents() {
  PopUpManager* popups = PopUpManager::Instance();
  if (!popups) return;
  // The auto-close wait is a managed routine too, so a popup covered by an overlap popup does not
  // use up its time meanwhile.
  overlapOpen_ = popups->OnOverlapPopUpOpen.Subscribe([this] { SuspendManagedCorutines(); });
  overlapClose_ = popups->OnOverlapPopUpClose.Subscribe([this] { RefreshAllManagedCoroutines(); });
}

void PopUpModel::DettachEvents() {
  if (!PopUpManager::Instance()) return;
  overlapOpen_.Disconnect();
  overlapClose_.Disconnect();
}

void PopUpModel::HidePopUp() { gameObject()->SetActive(false); }

void PopUpModel::ShowPopUp() { gameObject()->SetActive(true); }

// Replaces a wait that is already running, so the time counts from this call. The value is stored
// as well, and later shows of the popup use it again.
void PopUpModel::SetClosingTime(float closeTimeMs) {
  autoCloseTime = closeTimeMs;
  if (autoClose_.valid()) RemoveCoroutineByWorker(autoClose_);
  autoClose_ = WaitAndClose(closeTimeMs * 0.001f);
  StartManagedCoroutine(autoClose_);
}

sw::Routine PopUpModel::WaitAndClose(float timeToWait) {
  co_await sw::WaitSeconds(timeToWait);
  if (PopUpController* controller = GetController<PopUpController>()) controller->ClosePopUp();
  co_await sw::NextFrame();
}
