/*
 * Pays out a collected coin through services looked up at that moment; an absent one is skipped
 * without stopping the rest, and only a missing wallet is logged.
 */
#include "game/obstacles/coin_pickup.h"

#include "engine/core/log.h"
#include "game/levelflow/gameplay_events.h"
#include "game/progress/wallet_owner.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"

void CoinPickup::DoAction(PlayerBall* /*ball*/) {
  // Listeners get the same unboosted ammount that AddCoins receives, before the wallet is paid.
  if (GameplayEvents* events = GameplayEvents::Instance())
    events->NotifyOnCollectMoney(transform()->position(), ammount);
  if (IWalletOwner* owner = IWalletOwner::Find())
    owner->Wallet().AddCoins(ammount);
  else
    sw::Log::Warning("CoinPickup: no wallet in the scene, the coins are lost");
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->TryVibrate(haptics->CoinAmplitude());
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioSoundByLabel(AudioLabel::COLLECT);
}
