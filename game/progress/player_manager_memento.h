// The player manager's saved record: the wallet's data fields. Written to
// <data>/GameSave/Progress/PlayerManager.emberNest by the save manager.
#pragma once

#include <vector>

#include "engine/core/fields.h"
#include "game/core/i_saveable.h"
#include "game/progress/player_wallet.h"
#include "game/progress/wallet_owner.h"


/// The completed levels as the file keeps them: one list per field rather
/// than four field names per level, so a long career stays a small file.
struct LvlDataColumns {
  std::vector<int> lvlIndex;
  std::vector<int> breakedWalls;
  std::vector<int> coinsRaw;
  std::vector<int> score;
};
SW_FIELDS(LvlDataColumns, lvlIndex, breakedWalls, coinsRaw, score)

/// The wallet's fields as written, in the wallet's order.
struct SavedWalletForm {
  int coins = 0;
  int currentLvlNo = 1;
  int startUnitsBoost = 0;
  int incomeBoost = 0;
  LvlDataColumns completedLvls;
  std::vector<int> unlockedSkinsIds;
  std::vector<SpecialSkinData> specialSkinsData;
  int passedLvlForSkinUnlock = 0;
  int passedLvlForReward = 0;
  int maxLvlNo = 0;
  int startUnitsLvl = 1;
  int incomeLvl = 1;
  int freeSpins = 0;
  bool isRewardForLvls = false;

  static SavedWalletForm From(const PlayerWalletData& data);
  /// Throws sw::fields::FieldError when the level columns differ in length.
  PlayerWalletData ToData() const;
};
SW_FIELDS(SavedWalletForm, coins, currentLvlNo, startUnitsBoost, incomeBoost, completedLvls, unlockedSkinsIds,
          specialSkinsData, passedLvlForSkinUnlock, passedLvlForReward, maxLvlNo, startUnitsLvl, incomeLvl, freeSpins,
          isRewardForLvls)

class PlayerManagerMemento : public MementoBase {
 public:
  /// Takes the wallet of `sourceManager` when it owns one; anything else leaves the memento as it is.
  void CreateMemento(IManager* sourceManager) override;
  const PlayerWalletData& SavedWallet() const { return savedWallet; }

  // The saved field "savedWallet", written and read through SavedWalletForm.
  template <class Visitor>
  friend void SwVisitFields(const PlayerManagerMemento& value, Visitor&& visit) {
    const SavedWalletForm form = SavedWalletForm::From(value.savedWallet);
    visit("savedWallet", form);
  }
  template <class Visitor>
  friend void SwVisitFields(PlayerManagerMemento& value, Visitor&& visit) {
    SavedWalletForm form = SavedWalletForm::From(value.savedWallet);
    visit("savedWallet", form);
    value.savedWallet = form.ToData();
  }

 private:
  // A copy of the live wallet's fields, taken just before the memento is written.
  PlayerWalletData savedWallet;
};
