/*
 * Loads and clears the wallet in place, so references from Wallet() stay valid.
 */
#include "game/levelflow/player_manager.h"

void PlayerManager::LoadManager(PlayerManagerMemento& memento) { wallet_.Load(memento.SavedWallet()); }

void PlayerManager::ResetGameData() {
  SingletonSaveableManager::ResetGameData();
  wallet_.SetDefaultData();
}
