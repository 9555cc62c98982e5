// The player's whole persistent progress: coins, level, upgrades, completed
// levels, skins, reward counters and free spins, with change events.
//
// The one wallet lives in the player manager for the whole run and is never
// replaced: Load copies saved values into it and SetDefaultData clears it in
// place, so subscriptions to its events stay valid. The saved fields sit in
// PlayerWalletData, a plain copyable record that the memento serialises;
// the events are not part of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "game/progress/ball_parameters.h"
#include "game/progress/lvl_data.h"
#include "game/progress/wallet_special_skin.h"

/// Highest level number a wallet may hold: beyond any career, and far enough
/// below the integer limit that counting on from it never wraps.
inline constexpr int kMaxLvlNo = 100'000'000;
/// Most won-level records a wallet keeps: with the largest values each takes
/// 20 bytes in the file, so the list stays well inside the largest save file
/// read (kMaxSaveFileBytes). At the limit the two oldest records are merged,
/// keeping the total score.
inline constexpr size_t kMaxCompletedLvls = 40'000;

/// The wallet's saved fields, in the order they are saved. A new field is
/// added here and to the list below, and nowhere else.
struct PlayerWalletData {
  int coins = 0;
  int currentLvlNo = 1;
  int startUnitsBoost = 0;  // extra crowd members at the start of a run
  int incomeBoost = 0;      // extra percent of every coin gain
  std::vector<LvlData> completedLvls;
  std::vector<int> unlockedSkinsIds;
  std::vector<SpecialSkinData> specialSkinsData;
  int passedLvlForSkinUnlock = 0;
  int passedLvlForReward = 0;
  int maxLvlNo = 0;
  int startUnitsLvl = 1;
  int incomeLvl = 1;
  int freeSpins = 0;  // never negative
  bool isRewardForLvls = false;
  // A win saved but not yet claimed on the win screen (the game was quit or
  // killed there): the level won (0: none) and its plain reward in coins.
  // The next start claims it, so the level number and the won levels agree.
  int unclaimedWinLvlNo = 0;
  int unclaimedWinCoins = 0;
};
SW_FIELDS(PlayerWalletData, coins, currentLvlNo, startUnitsBoost, incomeBoost, (completedLvls, LvlDataColumns),
          unlockedSkinsIds, specialSkinsData, passedLvlForSkinUnlock, passedLvlForReward, maxLvlNo, startUnitsLvl,
          incomeLvl, freeSpins, isRewardForLvls, unclaimedWinLvlNo, unclaimedWinCoins)

/// Why `data` cannot be a wallet the game wrote (a negative count, a level
/// outside 1..kMaxLvlNo, ...), naming the field; empty when it can be.
std::string FindWalletDamage(const PlayerWalletData& data);

class PlayerWallet {
 public:
  // Each event is raised after its field changed.
  sw::Event<int> OnCoinsChange;           // the new balance
  sw::Event<int> OnLvlNoChange;           // the new current level number
  sw::Event<int> OnStartUnitsChanged;     // the amount just added, not the total
  sw::Event<int> OnIncomeChanged;         // the new income boost total
  sw::Event<int> OnMaxLvlChanged;         // the new maxLvlNo
  sw::Event<int> OnStartUnitsLvlChanged;  // the new start-units upgrade level
  sw::Event<int> OnIncomeLvlChanged;      // the new income upgrade level
  sw::Event<> OnUnlockedSkinsChanged;
  sw::Event<> OnFreeSpinsChanged;

  PlayerWallet() = default;
  PlayerWallet(const PlayerWallet&) = delete;
  PlayerWallet& operator=(const PlayerWallet&) = delete;

  int Coins() const { return data_.coins; }
  int CurrentLvlNo() const { return data_.currentLvlNo; }
  int StartUnitsBoost() const { return data_.startUnitsBoost; }
  int IncomeBoost() const { return data_.incomeBoost; }
  const std::vector<LvlData>& CompletedLvls() const { return data_.completedLvls; }
  const std::vector<int>& UnlockedSkinsIds() const { return data_.unlockedSkinsIds; }
  const std::vector<SpecialSkinData>& SpecialSkinsData() const { return data_.specialSkinsData; }
  int PassedLvlForSkinUnlock() const { return data_.passedLvlForSkinUnlock; }
  int PassedLvlForReward() const { return data_.passedLvlForReward; }
  int MaxLvlNo() const { return data_.maxLvlNo; }
  int StartUnitsLvl() const { return data_.startUnitsLvl; }
  int IncomeLvl() const { return data_.incomeLvl; }
  int FreeSpins() const { return data_.freeSpins; }
  bool IsRewardForLvls() const { return data_.isRewardForLvls; }
  void SetIsRewardForLvls(bool value) { data_.isRewardForLvls = value; }
  /// Completed levels + 1: the level whose road is built.
  int NextLvlNo() const;

  void SetCoins(int ammount);
  /// Gains (value > 0) grow by the income boost: value + floor(value * incomeBoost * 0.01),
  /// in single precision. Payments pass unchanged and may take the balance below zero:
  /// test CanAfford first. The balance stops at the integer limits instead of wrapping,
  /// as every sum in the wallet does.
  void AddCoins(int value);
  bool CanAfford(int coinsValue) const;
  /// Clamped into 1..kMaxLvlNo, the range a save may hold.
  void SetCurrentLvlNo(int no);
  void TrySetMaxLvl();
  /// Appends the record; a full list (kMaxCompletedLvls) first merges its two oldest.
  void AddLvlData(const LvlData& data);
  int UnclaimedWinLvlNo() const { return data_.unclaimedWinLvlNo; }
  int UnclaimedWinCoins() const { return data_.unclaimedWinCoins; }
  /// Marks the win of `lvlNo` as not yet claimed, worth `coins` (0, 0 clears it).
  void SetUnclaimedWin(int lvlNo, int coins);
  int GetTotalScore() const;
  void AddStartUnitsBoost(int value);
  void AddIncomeBoost(int value);
  BallParameters GetBallParameters() const { return BallParameters(data_.startUnitsBoost); }
  /// No test for duplicates.
  void AddUnlockedSkin(int id);
  void AddUnlockedSpecialSkin(const SpecialSkinData& skinData);
  void SetPassedLvlsForSkin(int value) { data_.passedLvlForSkinUnlock = value; }
  void SetPassedLvlsForReward(int value) { data_.passedLvlForReward = value; }
  /// Clamped at 0.
  void SetFreeSpins(int value);
  void AddFreeSpin(int valueToAdd);

  /// Back to the defaults, keeping maxLvlNo; raises only OnCoinsChange(0) and OnLvlNoChange(1).
  void SetDefaultData();
  /// Copies the saved fields into this wallet. Listeners of the two events it
  /// raises (coins, then level) still see the other fields' old values.
  void Load(const PlayerWalletData& source);
  void Load(const PlayerWallet& source) { Load(source.data_); }

  /// The saved fields (for the memento).
  const PlayerWalletData& Data() const { return data_; }

 private:
  PlayerWalletData data_;
};
