#include "game/screens/simple_level_popups.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/constants.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"

void SimplePopUpView::SetCaption(const std::string& text) {
  if (caption) caption->SetText(text);
}

void SimpleLevelPopup::AttachEvents() {
  PopUpController::AttachEvents();
  if (button) click_ = button->onClick.Subscribe([this] { Confirm(); });
  if (cancelButton) cancel_ = cancelButton->onClick.Subscribe([this] { Cancel(); });
  Refresh();
}

void SimpleLevelPopup::DettachEvents() {
  PopUpController::DettachEvents();
  click_.Disconnect();
  cancel_.Disconnect();
}

void SimpleLevelPopup::SetCaption(const std::string& text) {
  if (auto* v = GetView<SimplePopUpView>()) v->SetCaption(text);
}

void SimpleStartPopup::Init(const std::string& sourceName, bool wasRestart) {
  source_ = sourceName;
  wasRestart_ = wasRestart;
  Refresh();
}

void SimpleStartPopup::Refresh() {
  PlayerManager* player = PlayerManager::Instance();
  int level = player ? player->Wallet().CurrentLvlNo() : 1;
  std::string text = Constants::UI_LVL_TEXT;
  text.replace(text.find("{0}"), 3, std::to_string(level));
  SetCaption(text);
}

void SimpleStartPopup::Confirm() {
  const std::string source = source_;
  const bool wasRestart = wasRestart_;
  ClosePopUp();
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->StartLvlGame(source, false, wasRestart);
}

void SimpleWinPopup::Confirm() {
  // The start popup swaps this one out; the close after it finds it gone
  // from the manager's slots and only finishes it.
  sw::Ref<SimpleWinPopup> self(this);
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LoadNextLvl();
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowStartUIPopUp(LevelSources::NEXT_LEVEL, false);
  if (self) ClosePopUp();
}

void SimpleLosePopup::Confirm() {
  const bool afterLoss = source_ == LevelSources::FAIL;
  sw::Ref<SimpleLosePopup> self(this);
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->ResetLvl();
  if (PopUpManager* popups = PopUpManager::Instance())
    popups->ShowStartUIPopUp(afterLoss ? LevelSources::RESTART : LevelSources::REFRESH_LEVEL_BUTTON, afterLoss);
  if (self) ClosePopUp();
}

void SimpleSpecialSkinPopup::Confirm() {
  sw::Ref<SimpleSpecialSkinPopup> self(this);
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowWinUIPopUp(0);
  if (self) ClosePopUp();
}

void SimpleRewardPopup::SetData(std::function<void()> onAccept, std::function<void()> onCancel) {
  onAccept_ = std::move(onAccept);
  onCancel_ = std::move(onCancel);
}

void SimpleRewardPopup::Confirm() {
  sw::Ref<SimpleRewardPopup> self(this);
  if (std::function<void()> accept = onAccept_) accept();
  if (self) ClosePopUp();
}

void SimpleRewardPopup::Cancel() {
  sw::Ref<SimpleRewardPopup> self(this);
  if (std::function<void()> cancel = onCancel_) cancel();
  if (self) ClosePopUp();
}
