#include "game/progress/player_manager_memento.h"

#include "game/core/i_manager.h"

void PlayerManagerMemento::CreateMemento(IManager* sourceManager) {
  if (auto* owner = dynamic_cast<IWalletOwner*>(sourceManager)) savedWallet = owner->Wallet().Data();
}

SavedWalletForm SavedWalletForm::From(const PlayerWalletData& d) {
  SavedWalletForm f;
  f.coins = d.coins;
  f.currentLvlNo = d.currentLvlNo;
  f.startUnitsBoost = d.startUnitsBoost;
  f.incomeBoost = d.incomeBoost;
  const size_t n = d.completedLvls.size();
  f.completedLvls.lvlIndex.reserve(n);
  f.completedLvls.breakedWalls.reserve(n);
  f.completedLvls.coinsRaw.reserve(n);
  f.completedLvls.score.reserve(n);
  for (const LvlData& lvl : d.completedLvls) {
    f.completedLvls.lvlIndex.push_back(lvl.lvlIndex);
    f.completedLvls.breakedWalls.push_back(lvl.breakedWalls);
    f.completedLvls.coinsRaw.push_back(lvl.coinsRaw);
    f.completedLvls.score.push_back(lvl.score);
  }
  f.unlockedSkinsIds = d.unlockedSkinsIds;
  f.specialSkinsData = d.specialSkinsData;
  f.passedLvlForSkinUnlock = d.passedLvlForSkinUnlock;
  f.passedLvlForReward = d.passedLvlForReward;
  f.maxLvlNo = d.maxLvlNo;
  f.startUnitsLvl = d.startUnitsLvl;
  f.incomeLvl = d.incomeLvl;
  f.freeSpins = d.freeSpins;
  f.isRewardForLvls = d.isRewardForLvls;
  return f;
}

PlayerWalletData SavedWalletForm::ToData() const {
  const LvlDataColumns& c = completedLvls;
  const size_t n = c.lvlIndex.size();
  if (c.breakedWalls.size() != n || c.coinsRaw.size() != n || c.score.size() != n)
    throw sw::fields::FieldError("completedLvls", "the level columns differ in length");
  PlayerWalletData d;
  d.coins = coins;
  d.currentLvlNo = currentLvlNo;
  d.startUnitsBoost = startUnitsBoost;
  d.incomeBoost = incomeBoost;
  d.completedLvls.reserve(n);
  for (size_t i = 0; i < n; ++i) d.completedLvls.emplace_back(c.lvlIndex[i], c.breakedWalls[i], c.coinsRaw[i], c.score[i]);
  d.unlockedSkinsIds = unlockedSkinsIds;
  d.specialSkinsData = specialSkinsData;
  d.passedLvlForSkinUnlock = passedLvlForSkinUnlock;
  d.passedLvlForReward = passedLvlForReward;
  d.maxLvlNo = maxLvlNo;
  d.startUnitsLvl = startUnitsLvl;
  d.incomeLvl = incomeLvl;
  d.freeSpins = freeSpins;
  d.isRewardForLvls = isRewardForLvls;
  return d;
}
