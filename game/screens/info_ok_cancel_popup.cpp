/*
 * Carries a button press from the controller to the callback stored in the model, then closes the
 * dialog. Without a callback the press just closes it.
 */
#include "game/screens/info_ok_cancel_popup.h"

#include "engine/core/game_object.h"

void InfoOkCancelPopupModel::SetData(std::function<void()> onAccept, std::function<void()> onCancel) {
  OnAcceptHandler = std::move(onAccept);
  OnCancelHandler = std::move(onCancel);
}

void InfoOkCancelPopupModel::OnAccept() {
  // A copy: the callback may give the dialog new callbacks or end it.
  if (std::function<void()> accept = OnAcceptHandler) accept();
}

void InfoOkCancelPopupModel::onCancel() {
  if (std::function<void()> cancel = OnCancelHandler) cancel();
}

void InfoOkCancelPopupController::SetData(std::function<void()> onAccept, std::function<void()> onCancel) {
  // Without a model the callbacks are dropped.
  if (auto* dialogModel = GetModel<InfoOkCancelPopupModel>())
    dialogModel->SetData(std::move(onAccept), std::move(onCancel));
}

void InfoOkCancelPopupController::OnAcceptClicked() {
  // The callback may destroy this controller; the Ref then tests false, and ClosePopUp is not
  // called on a dead object.
  sw::Ref<InfoOkCancelPopupController> self(this);
  if (auto* dialogModel = GetModel<InfoOkCancelPopupModel>()) dialogModel->OnAccept();
  if (self) ClosePopUp();
}

void InfoOkCancelPopupController::onCancelClicked() {
  sw::Ref<InfoOkCancelPopupController> self(this);
  if (auto* dialogModel = GetModel<InfoOkCancelPopupModel>()) dialogModel->onCancel();
  if (self) ClosePopUp();
}
