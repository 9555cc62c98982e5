/*
 * Restarts the failed level: the model resets it through the gameplay manager and then asks the
 * popup manager for the start screen, and the controller closes the lose popup last.
 */
#include "game/screens/lose_pop_up.h"

#include "engine/core/game_object.h"
#include "game/levelflow/game_play_manager.h"
#include "game/ui/pop_up_manager.h"

void LosePopUpModel::ResetCurrentLvl() {
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->ResetLvl();
  bool wasRestart = false;
  // "fail" becomes RESTART with the flag true; the refresh button's name passes through unchanged
  // with false.
  if (SourceName != LevelSources::REFRESH_LEVEL_BUTTON) {
    SourceName = LevelSources::RESTART;
    wasRestart = true;
  }
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowStartUIPopUp(SourceName, wasRestart);
}

void LosePopUpController::Init(const std::string& sourceName) {
  if (auto* loseModel = GetModel<LosePopUpModel>()) loseModel->SourceName = sourceName;
}

void LosePopUpController::RetryCurrentLvl() {
  // The start screen takes the slot first; the close after it only finishes
  // this popup.
  sw::Ref<LosePopUpController> self(this);
  if (auto* loseModel = GetModel<LosePopUpModel>()) loseModel->ResetCurrentLvl();
  if (self) ClosePopUp();
}
