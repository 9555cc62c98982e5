/*
 * Copies the live wallet into the save record and reports the first damage found in that copy.
 */
#include "game/progress/player_manager_memento.h"

#include "game/core/i_manager.h"

void PlayerManagerMemento::CreateMemento(IManager* sourceManager) {
  if (auto* owner = dynamic_cast<IWalletOwner*>(sourceManager)) savedWallet = owner->Wallet().Data();
}

std::string PlayerManagerMemento::FindDamage() const {
  std::string problem = FindWalletDamage(savedWallet);
  // An empty result means sane, so it must not gain the prefix.
  return problem.empty() ? problem : "savedWallet." + problem;
}
