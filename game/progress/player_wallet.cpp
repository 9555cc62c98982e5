#include "game/progress/player_wallet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/core/constants.h"

namespace {

// Sums in 64 bits, clamped back into an int: the wallet saturates instead of wrapping.
int Saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SaturatingAdd(int a, int64_t b) { return Saturate(static_cast<int64_t>(a) + b); }

// "coins -5 is below 0"; empty when `value` lies in [low, high].
std::string OutOfRange(const char* field, int64_t value, int64_t low, int64_t high) {
  if (value < low) return std::string(field) + " " + std::to_string(value) + " is below " + std::to_string(low);
  if (value > high) return std::string(field) + " " + std::to_string(value) + " is above " + std::to_string(high);
  return {};
}

}  // namespace

std::string FindWalletDamage(const PlayerWalletData& d) {
  constexpr int64_t kAny = std::numeric_limits<int>::max();
  struct Check {
    const char* field;
    int64_t value, low, high;
  };
  const Check checks[] = {
      {"coins", d.coins, 0, kAny},
      {"currentLvlNo", d.currentLvlNo, 1, kMaxLvlNo},
      {"startUnitsBoost", d.startUnitsBoost, 0, kAny},
      {"incomeBoost", d.incomeBoost, 0, kAny},
      {"passedLvlForSkinUnlock", d.passedLvlForSkinUnlock, 0, kAny},
      {"passedLvlForReward", d.passedLvlForReward, 0, kAny},
      {"maxLvlNo", d.maxLvlNo, 0, kMaxLvlNo},
      {"startUnitsLvl", d.startUnitsLvl, 1, kAny},
      {"incomeLvl", d.incomeLvl, 1, kAny},
      {"freeSpins", d.freeSpins, 0, kAny},
      {"unclaimedWinLvlNo", d.unclaimedWinLvlNo, 0, kMaxLvlNo},
      {"unclaimedWinCoins", d.unclaimedWinCoins, 0, kAny},
  };
  for (const Check& c : checks)
    if (std::string problem = OutOfRange(c.field, c.value, c.low, c.high); !problem.empty()) return problem;
  if (d.completedLvls.size() > kMaxCompletedLvls)
    return "completedLvls holds " + std::to_string(d.completedLvls.size()) + " records, above " +
           std::to_string(kMaxCompletedLvls);
  for (size_t i = 0; i < d.completedLvls.size(); ++i) {
    const LvlData& lvl = d.completedLvls[i];
    // -1 is the index the player manager records; the counts are never negative.
    for (const Check& c : {Check{"lvlIndex", lvl.lvlIndex, Constants::DEFAULT_INDEX, kAny},
                           Check{"breakedWalls", lvl.breakedWalls, 0, kAny}, Check{"coinsRaw", lvl.coinsRaw, 0, kAny},
                           Check{"score", lvl.score, 0, kAny}})
      if (std::string problem = OutOfRange(c.field, c.value, c.low, c.high); !problem.empty())
        return "completedLvls[" + std::to_string(i) + "]." + problem;
  }
  return {};
}

void PlayerWallet::SetCoins(int ammount) {
  data_.coins = ammount;
  OnCoinsChange.Raise(ammount);
}

void PlayerWallet::AddCoins(int value) {
  int64_t change = value;
  if (value > 0) {
    // The product as an integer (64-bit: two ints cannot overflow it), the
    // percent factor in single precision, then the floor, kept in 64 bits.
    int64_t product = static_cast<int64_t>(value) * data_.incomeBoost;
    float bonus = static_cast<float>(product) * Constants::PERCENT_TO_DECIMAL_FACTOR;
    change += static_cast<int64_t>(std::floor(bonus));
  }
  data_.coins = SaturatingAdd(data_.coins, change);
  OnCoinsChange.Raise(data_.coins);
}

bool PlayerWallet::CanAfford(int coinsValue) const { return static_cast<int64_t>(data_.coins) - coinsValue >= 0; }

int PlayerWallet::NextLvlNo() const { return Saturate(static_cast<int64_t>(data_.completedLvls.size()) + 1); }

void PlayerWallet::SetCurrentLvlNo(int no) {
  // The reader refuses a level outside this range: never hold one it would.
  data_.currentLvlNo = std::clamp(no, 1, kMaxLvlNo);
  OnLvlNoChange.Raise(data_.currentLvlNo);
}

void PlayerWallet::TrySetMaxLvl() {
  if (data_.maxLvlNo >= data_.currentLvlNo) return;
  data_.maxLvlNo = data_.currentLvlNo;
  OnMaxLvlChanged.Raise(data_.maxLvlNo);
}

void PlayerWallet::AddLvlData(const LvlData& data) {
  std::vector<LvlData>& lvls = data_.completedLvls;
  if (lvls.size() >= kMaxCompletedLvls && lvls.size() >= 2) {
    // The oldest two become one: the total score and the sums stay, the
    // list stops growing, and the save stays one the reader accepts.
    LvlData& next = lvls[1];
    next.breakedWalls = SaturatingAdd(next.breakedWalls, lvls[0].breakedWalls);
    next.coinsRaw = SaturatingAdd(next.coinsRaw, lvls[0].coinsRaw);
    next.score = SaturatingAdd(next.score, lvls[0].score);
    lvls.erase(lvls.begin());
  }
  lvls.push_back(data);
  TrySetMaxLvl();
}

int PlayerWallet::GetTotalScore() const {
  // 64 bits hold the sum of any list that fits in memory.
  int64_t total = 0;
  for (const LvlData& lvl : data_.completedLvls) total += lvl.score;
  return Saturate(total);
}

void PlayerWallet::AddStartUnitsBoost(int value) {
  data_.startUnitsBoost = SaturatingAdd(data_.startUnitsBoost, value);
  OnStartUnitsChanged.Raise(value);
  data_.startUnitsLvl = SaturatingAdd(data_.startUnitsLvl, 1);
  OnStartUnitsLvlChanged.Raise(data_.startUnitsLvl);
}

void PlayerWallet::AddIncomeBoost(int value) {
  data_.incomeBoost = SaturatingAdd(data_.incomeBoost, value);
  OnIncomeChanged.Raise(data_.incomeBoost);
  data_.incomeLvl = SaturatingAdd(data_.incomeLvl, 1);
  OnIncomeLvlChanged.Raise(data_.incomeLvl);
}

void PlayerWallet::SetUnclaimedWin(int lvlNo, int coins) {
  data_.unclaimedWinLvlNo = std::clamp(lvlNo, 0, kMaxLvlNo);
  data_.unclaimedWinCoins = std::max(coins, 0);
}

void PlayerWallet::AddUnlockedSkin(int id) {
  data_.unlockedSkinsIds.push_back(id);
  OnUnlockedSkinsChanged.Raise();
}

void PlayerWallet::AddUnlockedSpecialSkin(const SpecialSkinData& skinData) {
  data_.specialSkinsData.push_back(skinData);
}

void PlayerWallet::SetFreeSpins(int value) {
  data_.freeSpins = std::max(value, 0);
  OnFreeSpinsChanged.Raise();
}

void PlayerWallet::AddFreeSpin(int valueToAdd) {
  data_.freeSpins = std::max(SaturatingAdd(data_.freeSpins, valueToAdd), 0);
  OnFreeSpinsChanged.Raise();
}

// Both below set coins and level first, each with its event, and then the rest
// of the record at once, so a new field needs no line here.

void PlayerWallet::SetDefaultData() {
  PlayerWalletData fresh;
  data_.coins = fresh.coins;
  OnCoinsChange.Raise(data_.coins);
  data_.currentLvlNo = fresh.currentLvlNo;
  OnLvlNoChange.Raise(data_.currentLvlNo);
  // The reset keeps maxLvlNo, and what the two listeners may have changed.
  fresh.coins = data_.coins;
  fresh.currentLvlNo = data_.currentLvlNo;
  fresh.maxLvlNo = data_.maxLvlNo;
  data_ = std::move(fresh);
}

void PlayerWallet::Load(const PlayerWalletData& source) {
  if (&source == &data_) return;
  PlayerWalletData copy = source;
  data_.coins = copy.coins;
  OnCoinsChange.Raise(data_.coins);
  data_.currentLvlNo = copy.currentLvlNo;
  OnLvlNoChange.Raise(data_.currentLvlNo);
  // What the two listeners may have changed stays; the rest is the source's.
  copy.coins = data_.coins;
  copy.currentLvlNo = data_.currentLvlNo;
  data_ = std::move(copy);
}
