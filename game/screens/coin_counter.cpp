#include "game/screens/coin_counter.h"

#include "engine/ui/text.h"
#include "game/player/player_manager.h"
#include "game/util/utils_format.h"

void CoinCounter::Update() {
  // Read every frame: a load copies a saved balance in without a change
  // event, and the text is only set when the number changes.
  if (PlayerManager* players = PlayerManager::Instance()) Show(players->Wallet().Coins());
}

void CoinCounter::Show(int coins) {
  if (coins == shown_) return;
  shown_ = coins;
  if (sw::Text* text = coinsText.Get()) text->SetText(ToStringKiloFormat(coins));
}
