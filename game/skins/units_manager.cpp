/*
 * Answers which skins a wallet's player may wear and which special skin comes next, by matching
 * the wallet's IDs against the catalogue. Each query goes through Settings(), so a catalogue
 * swapped in later takes effect at once. Returned pointers and references point into that
 * catalogue and are good only while it lives.
 */
#include "game/skins/units_manager.h"

#include <algorithm>

#include "game/progress/wallet_owner.h"
#include "game/util/utils_collections.h"

void UnitsManager::Initialize() {
  ManagerSingletonBase::Initialize();
  // A catalogue given through SetSettings before this call is kept.
  if (!settings_) settings_ = UnitsSettings::Instance();
}

const UnitsSettings& UnitsManager::Settings() const { return settings_ ? *settings_ : *UnitsSettings::Instance(); }

const std::vector<UnitSkinDefinition>& UnitsManager::GetAllSkins() const { return Settings().unitSkinsCollection; }

std::vector<const UnitSkinDefinition*> UnitsManager::GetAvailableSkins(const PlayerWallet& wallet) const {
  const UnitsSettings& settings = Settings();
  const std::vector<int>& owned = wallet.UnlockedSkinsIds();
  std::vector<const UnitSkinDefinition*> skins;
  skins.reserve(settings.unitSkinsCollection.size() + wallet.SpecialSkinsData().size());
  for (const UnitSkinDefinition& skin : settings.unitSkinsCollection)
    if (skin.isDefault || std::ranges::find(owned, skin.id) != owned.end()) skins.push_back(&skin);
  for (const SpecialSkinData& settled : wallet.SpecialSkinsData()) {
    // Settled records can include skins that were not claimed; those give nothing to wear.
    if (!settled.IsUnlocked()) continue;
    const UnlockSkinData* special = settings.GetSpecialSkinData(settled.ID());
    if (special && special->skinToUnlock) skins.push_back(special->skinToUnlock);
  }
  return skins;
}

const UnlockSkinData* UnitsManager::GetNextSpecialSkinData(const std::vector<int>& unlockedIds) const {
  const std::vector<UnlockSkinData>& specials = Settings().specialSkinsCollection;
  if (specials.empty()) return nullptr;
  if (unlockedIds.empty()) return &specials.front();
  // Only the last ID counts. With records 10, 20, 30, a list ending in 20 has index 1 and yields
  // 30; one ending in 30 yields null.
  int index = IndexOf(specials, unlockedIds.back());
  if (index < 0) return &specials.front();
  size_t next = static_cast<size_t>(index) + 1;
  return next < specials.size() ? &specials[next] : nullptr;
}

bool UnitsManager::IsAnySpecialSkinToUnlock(const PlayerWallet& wallet) const {
  // Passes unclaimed records too, so a settled skin is passed over whether or not it was claimed.
  return GetNextSpecialSkinData(ToIdsList(wallet.SpecialSkinsData())) != nullptr;
}

bool UnitsManager::IsAnySpecialSkinToUnlock() const {
  IWalletOwner* owner = IWalletOwner::Find();
  return owner && IsAnySpecialSkinToUnlock(owner->Wallet());
}
