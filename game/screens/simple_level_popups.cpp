#include "game/screens/simple_level_popups.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/constants.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"

void SimpleLevelPopup::OnEnable() {
  if (button) click_ = button->onClick.Subscribe([this] { Confirm(); });
}

void SimpleLevelPopup::OnDisable() { click_.Disconnect(); }

void SimpleLevelPopup::Close() {
  gameObject()->SetActive(false);
  sw::Destroy(gameObject());
}

void SimpleStartPopup::Refresh() {
  PlayerManager* player = PlayerManager::Instance();
  int level = player ? player->Wallet().CurrentLvlNo() : 1;
  std::string text = Constants::UI_LVL_TEXT;
  text.replace(text.find("{0}"), 3, std::to_string(level));
  if (caption) caption->SetText(text);
}

void SimpleStartPopup::Confirm() {
  PopUpRequest request = request_;
  Close();
  if (GamePlayManager* flow = GamePlayManager::Instance())
    flow->StartLvlGame(request.source, false, request.wasRestart);
}

void SimpleWinPopup::Confirm() {
  Close();
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LoadNextLvl();
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowStartUIPopUp(LevelSources::NEXT_LEVEL, false);
}

void SimpleLosePopup::Confirm() {
  bool afterLoss = request_.source == LevelSources::FAIL;
  Close();
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->ResetLvl();
  if (PopUpManager* popups = PopUpManager::Instance())
    popups->ShowStartUIPopUp(afterLoss ? LevelSources::RESTART : LevelSources::REFRESH_LEVEL_BUTTON, afterLoss);
}
