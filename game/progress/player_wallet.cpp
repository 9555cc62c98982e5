#include "game/progress/player_wallet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/core/constants.h"

void PlayerWallet::SetCoins(int ammount) {
  data_.coins = ammount;
  OnCoinsChange.Raise(ammount);
}

void PlayerWallet::AddCoins(int value) {
  if (value > 0) {
    // The product as an integer (64-bit so large gains cannot overflow), the
    // percent factor in single precision, then the floor.
    int64_t product = static_cast<int64_t>(value) * data_.incomeBoost;
    float bonus = static_cast<float>(product) * Constants::PERCENT_TO_DECIMAL_FACTOR;
    value += static_cast<int>(std::floor(bonus));
  }
  data_.coins += value;
  OnCoinsChange.Raise(data_.coins);
}

void PlayerWallet::SetCurrentLvlNo(int no) {
  data_.currentLvlNo = no;
  OnLvlNoChange.Raise(no);
}

void PlayerWallet::TrySetMaxLvl() {
  if (data_.maxLvlNo >= data_.currentLvlNo) return;
  data_.maxLvlNo = data_.currentLvlNo;
  OnMaxLvlChanged.Raise(data_.maxLvlNo);
}

void PlayerWallet::AddLvlData(const LvlData& data) {
  data_.completedLvls.push_back(data);
  TrySetMaxLvl();
}

int PlayerWallet::GetTotalScore() const {
  int total = 0;
  for (const LvlData& lvl : data_.completedLvls) total += lvl.score;
  return total;
}

void PlayerWallet::AddStartUnitsBoost(int value) {
  data_.startUnitsBoost += value;
  OnStartUnitsChanged.Raise(value);
  data_.startUnitsLvl += 1;
  OnStartUnitsLvlChanged.Raise(data_.startUnitsLvl);
}

void PlayerWallet::AddIncomeBoost(int value) {
  data_.incomeBoost += value;
  OnIncomeChanged.Raise(data_.incomeBoost);
  data_.incomeLvl += 1;
  OnIncomeLvlChanged.Raise(data_.incomeLvl);
}

void PlayerWallet::AddUnlockedSkin(int id) {
  data_.unlockedSkinsIds.push_back(id);
  OnUnlockedSkinsChanged.Raise();
}

void PlayerWallet::AddUnlockedSpecialSkin(const SpecialSkinData& skinData) { data_.specialSkinsData.push_back(skinData); }

void PlayerWallet::SetFreeSpins(int value) {
  data_.freeSpins = std::max(value, 0);
  OnFreeSpinsChanged.Raise();
}

void PlayerWallet::AddFreeSpin(int valueToAdd) {
  // 64-bit sum: a huge negative amount clamps to 0 instead of wrapping.
  data_.freeSpins = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(data_.freeSpins) + valueToAdd, 0,
                                                         INT32_MAX));
  OnFreeSpinsChanged.Raise();
}

void PlayerWallet::SetDefaultData() {
  data_.coins = 0;
  OnCoinsChange.Raise(0);
  data_.currentLvlNo = 1;
  OnLvlNoChange.Raise(1);
  data_.startUnitsBoost = 0;
  data_.incomeBoost = 0;
  data_.completedLvls = {};
  data_.unlockedSkinsIds = {};
  data_.specialSkinsData = {};
  data_.startUnitsLvl = 1;
  data_.incomeLvl = 1;
  data_.passedLvlForSkinUnlock = 0;
  data_.passedLvlForReward = 0;
  data_.freeSpins = 0;
  data_.isRewardForLvls = false;
}

void PlayerWallet::Load(const PlayerWalletData& source) {
  if (&source == &data_) return;
  data_.coins = source.coins;
  OnCoinsChange.Raise(data_.coins);
  data_.currentLvlNo = source.currentLvlNo;
  OnLvlNoChange.Raise(data_.currentLvlNo);
  data_.startUnitsBoost = source.startUnitsBoost;
  data_.incomeBoost = source.incomeBoost;
  data_.completedLvls = source.completedLvls;
  data_.unlockedSkinsIds = source.unlockedSkinsIds;
  data_.maxLvlNo = source.maxLvlNo;
  data_.startUnitsLvl = source.startUnitsLvl;
  data_.incomeLvl = source.incomeLvl;
  data_.specialSkinsData = source.specialSkinsData;
  data_.passedLvlForSkinUnlock = source.passedLvlForSkinUnlock;
  data_.passedLvlForReward = source.passedLvlForReward;
  data_.freeSpins = source.freeSpins;
  data_.isRewardForLvls = source.isRewardForLvls;
}
