// Save files: the player's memento read back from bytes of any shape, the way
// the save manager reads it (decoding, then the sense checks), then loaded
// into a wallet and pushed to the integer limits by the wallet's own sums. A
// good read must also survive a write and a second read unchanged.
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/serialize/object_format.h"
#include "game/core/save_file.h"
#include "game/core/type_name.h"
#include "game/progress/player_manager_memento.h"

namespace {

// Every sum of the wallet, at its extremes; the sanitizer build traps on an overflow.
void PushTheWallet(PlayerWallet& wallet) {
  const int extremes[] = {INT_MAX, INT_MIN, -1, 1, INT_MAX / 2};
  for (int value : extremes) {
    wallet.AddCoins(value);
    (void)wallet.CanAfford(value);
    wallet.AddStartUnitsBoost(value);
    wallet.AddIncomeBoost(value);
    wallet.AddFreeSpin(value);
  }
  (void)wallet.GetTotalScore();
  (void)wallet.NextLvlNo();
  wallet.AddLvlData(LvlData(-1, INT_MAX, INT_MAX, INT_MAX));
  (void)wallet.GetTotalScore();
  wallet.TrySetMaxLvl();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxSaveFileBytes) return 0;  // the loader sets such a file aside unread
  const std::string& type = TypeNameOf<PlayerManagerMemento>();
  PlayerManagerMemento memento;
  std::string problem;
  if (!DecodeSaveRecord(std::span<const uint8_t>(data, size), type, memento, problem)) {
    if (problem.empty()) __builtin_trap();  // a rejected file always says why
    return 0;
  }
  if (!memento.FindDamage().empty()) __builtin_trap();

  std::vector<uint8_t> again = sw::ToBytes(memento, type);
  PlayerManagerMemento second;
  if (!DecodeSaveRecord(again, type, second, problem)) __builtin_trap();
  if (sw::ToBytes(second, type) != again) __builtin_trap();

  PlayerWallet wallet;
  wallet.Load(memento.SavedWallet());
  if (wallet.Coins() != memento.SavedWallet().coins) __builtin_trap();
  PushTheWallet(wallet);
  return 0;
}
