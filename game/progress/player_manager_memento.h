// The player manager's saved record: the wallet's data fields. Written to
// <data>/GameSave/Progress/PlayerManager.emberNest by the save manager.
#pragma once

#include <string>

#include "engine/core/fields.h"
#include "game/core/i_saveable.h"
#include "game/progress/player_wallet.h"
#include "game/progress/wallet_owner.h"

class PlayerManagerMemento : public MementoBase {
 public:
  /// Takes the wallet of `sourceManager` when it owns one; anything else leaves the memento as it is.
  void CreateMemento(IManager* sourceManager) override;
  const PlayerWalletData& SavedWallet() const { return savedWallet; }
  /// A wallet the game cannot have written ("savedWallet.coins -5 is below 0"); empty when sane.
  std::string FindDamage() const override;

 private:
  // A copy of the live wallet's fields, taken just before the memento is written.
  PlayerWalletData savedWallet;
  SW_FIELDS_INTRUSIVE(PlayerManagerMemento, (savedWallet, sw::fields::Required))
};
