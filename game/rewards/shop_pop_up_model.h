// The skin shop's rules: the price of the next random skin, which skins can
// still be bought, the purchase itself and the coins a rewarded ad pays.
// The price grows by skinPriceMod with every skin the wallet holds (bought
// or won on the wheel); default skins and special skins do not count.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/ui/pop_up_screen.h"

class PlayerManager;
class PlayerWallet;
class UnitsManager;
class UnitSkinDefinition;

class ShopPopUpModel : public PopUpModel {
 public:
  // Template data.
  int skinPriceMod = 500;
  int coinsBoostAmount = 500;  // coins for watching a rewarded ad, before the income bonus

  PlayerManager* CachedPlayer() const;
  UnitsManager* CachedUnitsManager() const;

  /// Caches the player manager and the units manager.
  void Initialize() override;

  /// The wallet the shop works on (the player manager's), or null.
  PlayerWallet* Wallet() const;
  /// skinPriceMod x (1 + skins in the wallet): 500, 1000, 1500, ...
  int GetNextSkinPrice() const;
  bool CanPlayerBuyNextSkin() const;
  /// Every skin of the shop, in shop order (empty without a units manager).
  const std::vector<UnitSkinDefinition>& GetAllSkinsDefinitions() const;
  /// The skins a purchase can still give: not default, not in the wallet.
  std::vector<const UnitSkinDefinition*> GetBuyableSkins() const;
  /// Buys one of the buyable skins at random for the next price and reports
  /// it. Null, with nothing charged, when every skin is owned or the coins
  /// do not cover the price.
  const UnitSkinDefinition* BuyRandomSkin();
  /// The coins a rewarded ad pays with the wallet's income bonus (what
  /// AddCoins(coinsBoostAmount) will add).
  int GetCoinsBoostReward() const;

 private:
  PlayerManager* Player() const;
  UnitsManager* Units() const;

  sw::Ref<PlayerManager> cachedPlayer_;
  sw::Ref<UnitsManager> cachedUnitsManager_;
};
