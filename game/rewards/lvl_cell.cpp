/*
 * Settles the look of each level cell by running it through small state objects. SetInfo installs
 * a locked state, SetBehaviorState stores it and calls SetContext, and the state then either
 * installs a successor or draws the cell. The level numbers behind that choice come from the
 * player's wallet on every call, so a cell shows new progress only after another SetInfo. States
 * must be owned by a shared_ptr, because SetContext calls shared_from_this.
 */
#include "game/rewards/lvl_cell.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/core/constants.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"

// ---- states ---------------------------------------------------------------------------

void LvlCellBehaviour::SetContext(LvlCell* context) {
  // Switching replaces this state in the cell: keep it alive to the end.
  std::shared_ptr<LvlCellBehaviour> self = shared_from_this();
  context_ = context;
  if (!TrySwicthState()) SetupVisualization();
}

PlayerWallet* LvlCellBehaviour::GetPlayerWallet() {
  PlayerManager* player = PlayerManager::Instance();
  return player ? &player->Wallet() : nullptr;
}

int LvlCellBehaviour::GetFixedRewardLvlNo() const {
  const PlayerWallet* wallet = GetPlayerWallet();
  return wallet ? wallet->PassedLvlForReward() % Constants::REWARD_LVLS_INTERVAL : 0;
}

int LvlCellBehaviour::GetCurrentLvlNo() const {
  const PlayerWallet* wallet = GetPlayerWallet();
  const int completed = wallet ? static_cast<int>(wallet->CompletedLvls().size()) : 0;
  const int order = context_ ? context_->OrderIndex() : 0;
  // Levels won minus those won in this block gives the block's start. With 23 won, 3 of them in
  // the block, order index 0 is level 21 and index 3 is level 24.
  return completed - GetFixedRewardLvlNo() + order + 1;
}

int LvlCellBehaviour::CurrentPlayedLvlNo() const {
  const PlayerWallet* wallet = GetPlayerWallet();
  // Without a wallet level 1 is current, which matches GetCurrentLvlNo giving order + 1, so the
  // first cell is highlighted.
  return wallet ? wallet->CurrentLvlNo() : 1;
}

void LvlCellBehaviour::SetHighlight(bool shown) const {
  if (context_ && context_->HoverObj()) context_->HoverObj()->SetActive(shown);
}

void LvlCellBehaviour::DrawCell(bool unlocked, bool highlighted) const {
  if (!context_) return;
  if (sw::UIImage* background = context_->BackgroundImg())
    background->SetColor(unlocked ? context_->UnlockedColor() : context_->LockedColor());
  if (sw::Text* text = context_->LvlText()) text->SetText(std::to_string(GetCurrentLvlNo()));
  SetHighlight(highlighted);
}

bool LvlLockedCellBehaviour::TrySwicthState() {
  const int lvl = GetCurrentLvlNo(), current = CurrentPlayedLvlNo();
  if (lvl < current) {
    // The successor has drawn the cell by the time this call returns; true stops SetContext from
    // drawing the locked look over it.
    Context()->SetBehaviorState(std::make_shared<LvlPassedCellBehaviour>());
    return true;
  }
  if (lvl == current) {
    Context()->SetBehaviorState(std::make_shared<LvlCurrentCellBehaviour>());
    return true;
  }
  return false;
}

void LvlLockedCellBehaviour::SetupVisualization() { DrawCell(false, false); }
void LvlPassedCellBehaviour::SetupVisualization() { DrawCell(true, false); }
void LvlCurrentCellBehaviour::SetupVisualization() { DrawCell(true, true); }

bool LvlLockedRewardCellBehaviour::TrySwicthState() {
  // Only an exact match unlocks the reward cell; it has no passed state.
  if (GetCurrentLvlNo() != CurrentPlayedLvlNo()) return false;
  Context()->SetBehaviorState(std::make_shared<LvlCurrentRewardCellBehaviour>());
  return true;
}

// Reward states change only the highlight, so the cell's text and background stay as the template
// set them.
void LvlLockedRewardCellBehaviour::SetupVisualization() { SetHighlight(false); }
void LvlCurrentRewardCellBehaviour::SetupVisualization() { SetHighlight(true); }

// ---- cells ----------------------------------------------------------------------------

void LvlCell::SetInfo() { SetBehaviorState(std::make_shared<LvlLockedCellBehaviour>()); }

void LvlCell::SetBehaviorState(std::shared_ptr<LvlCellBehaviour> newState) {
  // Store before calling SetContext: that call can re-enter here with a successor, and a later
  // assignment would put the old state back over it.
  behaviorState_ = newState;
  if (newState) newState->SetContext(this);
}

void LvlCellReward::SetInfo() { SetBehaviorState(std::make_shared<LvlLockedRewardCellBehaviour>()); }
