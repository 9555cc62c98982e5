/*
 * Works out what the next random skin costs, sells it, and computes what a rewarded ad pays.
 * Beyond its template numbers the model keeps only references to the two managers: price,
 * affordability and the buyable list are derived from the wallet on each call, so they follow a
 * purchase at once. BuyRandomSkin picks, prices and checks first, and touches the wallet only
 * after its last refusal.
 */
#include "game/rewards/shop_pop_up_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "game/core/constants.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/shop_frame.h"
#include "game/skins/units_manager.h"
#include "game/util/utils_collections.h"

void ShopPopUpModel::Initialize() {
  PopUpModel::Initialize();
  cachedPlayer_ = PlayerManager::Instance();
  cachedUnitsManager_ = UnitsManager::Instance();
}

PlayerManager* ShopPopUpModel::CachedPlayer() const { return cachedPlayer_.Get(); }

UnitsManager* ShopPopUpModel::CachedUnitsManager() const { return cachedUnitsManager_.Get(); }

// Falls back to the live singleton while the cached reference is empty, for instance before
// Initialize has run.
PlayerManager* ShopPopUpModel::Player() const {
  if (PlayerManager* cached = cachedPlayer_.Get()) return cached;
  return PlayerManager::Instance();
}

UnitsManager* ShopPopUpModel::Units() const {
  if (UnitsManager* cached = cachedUnitsManager_.Get()) return cached;
  return UnitsManager::Instance();
}

PlayerWallet* ShopPopUpModel::Wallet() const {
  PlayerManager* player = Player();
  return player ? &player->Wallet() : nullptr;
}

// With skinPriceMod 500 and three skins in the wallet this gives 500 * (1 + 3) = 2000; without a
// wallet it is the base price. The 64-bit product is clamped, so a large modifier cannot wrap
// around in int.
int ShopPopUpModel::GetNextSkinPrice() const {
  const PlayerWallet* wallet = Wallet();
  const int64_t owned = wallet ? static_cast<int64_t>(wallet->UnlockedSkinsIds().size()) : 0;
  const int64_t price = static_cast<int64_t>(skinPriceMod) * (1 + owned);
  return static_cast<int>(std::clamp<int64_t>(price, INT_MIN, INT_MAX));
}

bool ShopPopUpModel::CanPlayerBuyNextSkin() const {
  const PlayerWallet* wallet = Wallet();
  return wallet && wallet->CanAfford(GetNextSkinPrice());
}

const std::vector<UnitSkinDefinition>& ShopPopUpModel::GetAllSkinsDefinitions() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::vector<UnitSkinDefinition> kNone;
  UnitsManager* units = Units();
  return units ? units->GetAllSkins() : kNone;
}

// The pointers lead into the list behind GetAllSkinsDefinitions, so they hold only while that list
// stays unchanged.
std::vector<const UnitSkinDefinition*> ShopPopUpModel::GetBuyableSkins() const {
  const PlayerWallet* wallet = Wallet();
  std::vector<const UnitSkinDefinition*> out;
  for (const UnitSkinDefinition& skin : GetAllSkinsDefinitions())
    if (!IsSkinOwned(skin, wallet)) out.push_back(&skin);
  return out;
}

const UnitSkinDefinition* ShopPopUpModel::BuyRandomSkin() {
  PlayerWallet* wallet = Wallet();
  if (!wallet) return nullptr;
  const std::vector<const UnitSkinDefinition*> candidates = GetBuyableSkins();
  const UnitSkinDefinition* skin = GetRandomElement(candidates);
  if (!skin) {
    sw::Log::Info("[SHOP] Every skin is owned already: nothing to buy");
    return nullptr;
  }
  // Read before the unlock: a skin added to the wallet raises the next price, and the charge and
  // the report must both use this one.
  const int price = GetNextSkinPrice();
  // The button is off below the price; a press that still arrives (a tap
  // in the frame the coins dropped) must not take the balance below zero.
  if (!wallet->CanAfford(price)) {
    sw::Log::Warning("[SHOP] " + std::to_string(wallet->Coins()) + " coins do not cover the skin price " +
                     std::to_string(price));
    return nullptr;
  }
  wallet->AddCoins(-price);
  wallet->AddUnlockedSkin(skin->ID());
  if (OrloStuffManager* reports = OrloStuffManager::Instance()) reports->OnBuyInShop(static_cast<float>(price), false);
  return skin;
}

int ShopPopUpModel::GetCoinsBoostReward() const {
  const PlayerWallet* wallet = Wallet();
  const int boost = wallet ? wallet->IncomeBoost() : 0;
  // A zero or negative amount goes back as it is, without a bonus.
  if (coinsBoostAmount <= 0) return coinsBoostAmount;
  const int64_t product = static_cast<int64_t>(coinsBoostAmount) * boost;
  // The bonus is rounded down to whole coins: on 500 coins a bonus of 12.5 adds 12, which makes
  // 512.
  const float bonus = static_cast<float>(product) * Constants::PERCENT_TO_DECIMAL_FACTOR;
  return static_cast<int>(
      std::clamp<int64_t>(coinsBoostAmount + static_cast<int64_t>(std::floor(bonus)), INT_MIN, INT_MAX));
}
