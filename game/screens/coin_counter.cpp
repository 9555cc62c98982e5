#include "game/screens/coin_counter.h"

#include <string>

#include "engine/ui/text.h"
#include "game/player/player_manager.h"
#include "game/util/utils_format.h"

void CoinCounter::OnEnable() {
  if (PlayerManager* players = PlayerManager::Instance()) {
    coinsChanged_ = players->Wallet().OnCoinsChange.Subscribe([this](int coins) { Show(coins); });
    Show(players->Wallet().Coins());
  }
}

void CoinCounter::OnDisable() { coinsChanged_.Disconnect(); }

void CoinCounter::Update() {
  // A load copies a saved balance in without a change event: keep up with it.
  if (PlayerManager* players = PlayerManager::Instance()) Show(players->Wallet().Coins());
}

void CoinCounter::Show(int coins) {
  if (coins == shown_) return;
  shown_ = coins;
  if (sw::Text* text = coinsText.Get()) text->SetText(ToStringKiloFormat(coins));
}
