// Who owns the game's wallet (the player manager). Code below the player
// manager (the road, the memento) reads progress through this interface, so
// it never names the manager itself.
#pragma once

#include "engine/core/listed.h"
#include "game/progress/player_wallet.h"

class IWalletOwner : public sw::Listed<IWalletOwner> {
 public:
  virtual ~IWalletOwner() = default;
  virtual PlayerWallet& Wallet() = 0;

  /// The active component that owns the wallet, or null when none is in the scene.
  static IWalletOwner* Find() { return FirstActive(); }
};
