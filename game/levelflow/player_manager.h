// The player manager: owner of the game's one wallet, saved and loaded as its
// memento (<data>/GameSave/Progress/PlayerManager.emberNest).
//
// So far only its saveable part lives here; spawning the player ball, the
// won-level records and its part in the level cycle (IGameEvents) join this
// class later.
#pragma once

#include "game/core/singleton_saveable_manager.h"
#include "game/progress/player_manager_memento.h"
#include "game/progress/player_wallet.h"

class PlayerManager : public SingletonSaveableManager<PlayerManager, PlayerManagerMemento>, public IWalletOwner {
 public:
  /// The wallet, created with the manager and never replaced.
  PlayerWallet& Wallet() override { return wallet_; }

  /// Copies the saved wallet into the live one.
  void LoadManager(PlayerManagerMemento& memento) override;
  /// Clears the wallet in place (its maxLvlNo stays).
  void ResetGameData() override;

 private:
  PlayerWallet wallet_;
};
