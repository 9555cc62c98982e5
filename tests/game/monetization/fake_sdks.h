// The outside-service stand-ins, and a wallet owner for the reports that
// read the wallet.
#pragma once

#include "engine/core/component.h"
#include "game/progress/wallet_owner.h"
#include "tests/support/fake_sdks.h"

namespace fakes {

/// Owns a wallet, as the player manager does in the game.
class WalletHolder : public sw::Component, public IWalletOwner {
 public:
  PlayerWallet& Wallet() override { return wallet; }
  PlayerWallet wallet;
};

}  // namespace fakes
