// The accept/cancel dialog: a title, a line of text and two buttons whose
// callbacks the caller gives. Each button runs its callback first, while
// the dialog is still the current popup, and then closes the dialog.
#pragma once

#include <functional>

#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"

class InfoOkCancelPopupModel : public PopUpModel {
 public:
  /// Replaces the callbacks given before.
  void SetData(std::function<void()> onAccept, std::function<void()> onCancel);
  /// Runs the accept callback (no closing).
  void OnAccept();
  /// Runs the cancel callback (no closing).
  void onCancel();

 private:
  std::function<void()> OnAcceptHandler;
  std::function<void()> OnCancelHandler;
};

class InfoOkCancelPopupView : public PopUpView {};

class InfoOkCancelPopupController : public PopUpController, public IInfoOkCancelPopUp {
 public:
  void SetData(std::function<void()> onAccept, std::function<void()> onCancel) override;
  void OnAcceptClicked();
  void onCancelClicked();
  /// Esc or pad B: the same as CANCEL.
  void OnBackPressed() override { onCancelClicked(); }
};
