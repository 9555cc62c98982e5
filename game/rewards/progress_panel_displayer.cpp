/*
 * Redraws the level cells when the panel is enabled or progress is reset, and offers a waiting
 * ten-level reward in a popup. The wallet's flag says that a reward waits, while rewardOffered_
 * says that this panel has already asked. Accepting clears the first but not the second.
 */
#include "game/rewards/progress_panel_displayer.h"

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "game/core/save_load_manager.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/lvl_cell.h"
#include "game/ui/pop_up_manager.h"
#include "game/util/utils_format.h"

void ProgressPanelDisplayer::OnEnable() {
  RefreshCells();
  if (SaveLoadManager* saves = SaveLoadManager::Instance())
    resetCompleted_ = saves->OnResetCompleted.Subscribe([this] { OnResetProgressHandler(); });
  CheckRewardPopupDisplay();
}

void ProgressPanelDisplayer::OnDisable() { resetCompleted_.Disconnect(); }

void ProgressPanelDisplayer::RefreshCells() {
  for (const sw::Ref<LvlCell>& cell : cells)
    if (cell) cell->SetInfo();
}

void ProgressPanelDisplayer::CheckRewardPopupDisplay() {
  PlayerManager* player = PlayerManager::Instance();
  if (!player || !player->Wallet().IsRewardForLvls() || rewardOffered_) return;
  sw::Log::Info(SetColor("REWARD FOR 10 LVLS!", sw::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f)));
  // Counts as offered only if a popup came up; otherwise the next enable tries again. The callback
  // captures nothing, so it does not depend on this panel.
  if (PopUpManager* popups = PopUpManager::Instance())
    rewardOffered_ = popups->ShowLvlsRewardPopUp([] { AcceptLvlsReward(); }) != nullptr;
}

void ProgressPanelDisplayer::AcceptLvlsReward() {
  PlayerManager* player = PlayerManager::Instance();
  if (!player) return;
  PlayerWallet& wallet = player->Wallet();
  // The flag goes first: the wheel opening over the start screen must not
  // find the reward still waiting.
  wallet.SetIsRewardForLvls(false);
  wallet.AddFreeSpin(1);
  // The spin is already granted, so it is kept even without a popup manager.
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowWheelPopUp();
}
