// The win screen's rules: the reward of the won level, plain or boosted by
// the slider, paid into the wallet; leaving for the next level.
//
// The crowd that reached the end is read once, when the screen is set up:
// base reward = rewardMultiplier × crowd, truncated toward zero; boosted
// reward = base × the slider's current multiplier.
#pragma once

#include "engine/core/object.h"
#include "game/core/constants.h"
#include "game/ui/pop_up_screen.h"

class WinBoostPopUpView;

class WinBoostPopUpModel : public PopUpModel {
 public:
  float rewardMultiplier = Constants::WIN_REWARD_PER_UNIT;  // template data: coins per member of the crowd left
  int PlayerZombiesAlive = 0;                               // the crowd when the screen was set up
  sw::Ref<WinBoostPopUpView> CurrentView;

  float RewardMultiplier() const { return rewardMultiplier; }

  /// Caches the view and reads the current player's crowd (0 without a player).
  void Initialize() override;
  int GetBaseReward() const;
  /// The base reward times the slider's multiplier (the base alone without a slider).
  int GetBoostedReward() const;
  /// Pays `ammount` into the player's wallet (which adds its income boost).
  void AddReward(int ammount);
  /// The next level, then the start screen with "next_level".
  void ShowMainUIPopUp();
  /// The wallet's total score over every completed level.
  int GetTotalScore() const;
};
