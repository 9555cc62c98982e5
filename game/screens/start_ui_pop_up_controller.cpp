/*
 * Turns the start screen's button presses into calls on its model and gives out the two upgrade
 * offers as a button with its price. Model and view are looked up at each call, and a handler that
 * finds none does nothing. The wheel button goes straight to the popup manager instead of the
 * model. Starting the game is the one handler here that also closes the popup.
 */
#include "game/screens/start_ui_pop_up_controller.h"

#include "game/screens/start_ui_pop_up_model.h"
#include "game/screens/start_ui_pop_up_view.h"
#include "game/ui/pop_up_manager.h"

// The cast gives null for a missing model and for one of another type alike, so callers test the
// result.
StartUIPopUpModel* StartUIPopUpController::StartModel() const { return dynamic_cast<StartUIPopUpModel*>(Model()); }

StartUIPopUpView* StartUIPopUpController::StartView() const { return dynamic_cast<StartUIPopUpView*>(View()); }

IStartUIPopUp::UpgradeOffer StartUIPopUpController::StartUnitsUpgrade() const {
  StartUIPopUpModel* m = StartModel();
  StartUIPopUpView* v = StartView();
  // The button comes from the view and the price from the model; with either missing, the offer is
  // an empty one.
  if (!m || !v) return {};
  return {v->leftBuyButton.Get(), m->GetFirstUpgradePrice()};
}

IStartUIPopUp::UpgradeOffer StartUIPopUpController::IncomeUpgrade() const {
  StartUIPopUpModel* m = StartModel();
  StartUIPopUpView* v = StartView();
  if (!m || !v) return {};
  return {v->rightBuyButton.Get(), m->GetSecondUpgradePrice()};
}

void StartUIPopUpController::Init(const std::string& source, bool wasRestart) {
  // The model is filled first, so the refresh below runs with the new source and restart flag in
  // place.
  if (StartUIPopUpModel* m = StartModel()) {
    m->SetSourceName(source);
    m->SetWasReset(wasRestart);
  }
  // A start screen found again (a retry while it waits in the queue) shows the level as it is now.
  if (StartUIPopUpView* v = StartView()) v->RefreshAll();
}

void StartUIPopUpController::OnGameStart() {
  sw::Ref<StartUIPopUpController> self(this);
  if (StartUIPopUpModel* m = StartModel()) m->StartGame();
  // StartGame may run code that destroys this popup, so the Ref is tested before a member is
  // called.
  if (self) ClosePopUp();
}

void StartUIPopUpController::BuyLeftUpgrade() {
  if (StartUIPopUpModel* m = StartModel()) m->TryBuyLeftUpgrade();
}

void StartUIPopUpController::BuyRightUpgrade() {
  if (StartUIPopUpModel* m = StartModel()) m->TryBuyRightUpgrade();
}

void StartUIPopUpController::OnOneRunUnitsBoostClick() {
  if (StartUIPopUpModel* m = StartModel()) m->TryOneRunUnitsBoost();
}

void StartUIPopUpController::OnSkinsButtonClick() {
  if (StartUIPopUpModel* m = StartModel()) m->ShowSkinsShop();
}

void StartUIPopUpController::OnWheelButtonClick() {
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowWheelPopUp();
}

void StartUIPopUpController::OnOptionButtonClick() {
  if (StartUIPopUpModel* m = StartModel()) m->ShowSettingsPopUp();
}

void StartUIPopUpController::ToggleVibrationState() {
  if (StartUIPopUpModel* m = StartModel()) m->ToggleVibrationsState();
}

void StartUIPopUpController::ToggleAudioState() {
  if (StartUIPopUpModel* m = StartModel()) m->ToggleAudioState();
}
