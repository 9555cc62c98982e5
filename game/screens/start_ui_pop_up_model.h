// The start screen's rules: the two upgrades bought with coins (or once per
// screen for a rewarded ad when the player cannot afford them), the one-run
// units boost for an ad, the vibration and sound switches, and the start of
// the level with the source the screen was opened for.
//
// Upgrade level = the wallet's boost / the upgrade step (0 for a step of 0);
// price = base price x (level + 1). The flags and counters belong to this
// screen alone: every new start screen begins with them cleared.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/ui/pop_up_screen.h"

class PlayerWallet;

class StartUIPopUpModel : public PopUpModel {
 public:
  // Template data: the upgrade steps (units / percent per upgrade), the
  // units of the one-run boost and the base prices.
  int startUnitsMod = 2;
  int incomeMod = 10;
  int unitsBoostMod = 5;
  int startUnitsPriceMod = 40;
  int incomePriceMod = 50;

  /// Raised after an ad granted something on this screen (an upgrade or the
  /// units boost): the view redraws the buttons whose offer changed.
  sw::Event<> OnAdGranted;

  int UnitsBoostMod() const { return unitsBoostMod; }
  bool WasSpeedLimitAD() const { return wasSpeedLimitAD_; }
  bool WasStartSpeedAD() const { return wasStartSpeedAD_; }
  bool WasBoostUnitsAD() const { return wasBoostUnitsAD_; }
  const std::string& SourceName() const { return sourceName_; }
  bool WasReset() const { return wasReset_; }
  int LeftUpgradeAmmount() const { return leftUpgradeAmmount_; }
  int RightUpgradeAmmount() const { return rightUpgradeAmmount_; }
  void SetSourceName(const std::string& source) { sourceName_ = source; }
  void SetWasReset(bool wasReset) { wasReset_ = wasReset; }

  /// The player's wallet, read afresh at every use; null without a player manager.
  static PlayerWallet* CachedWallet();

  /// Starts the level with the screen's source, the units-boost flag and the restart flag.
  void StartGame();

  int GetFirstUpgradeLvl() const;
  int GetSecondUpgradeLvl() const;
  int GetFirstUpgradePrice() const;
  int GetSecondUpgradePrice() const;
  bool CanPlayerBuyFirstUpgrade() const;
  bool CanPlayerBuySecondUpgrade() const;

  /// Buys the start-units upgrade with coins, or offers it for a rewarded ad
  /// (once per screen) when the coins do not reach.
  void TryBuyLeftUpgrade();
  /// The same for the income upgrade.
  void TryBuyRightUpgrade();
  /// Once per screen: a rewarded ad adds UnitsBoostMod units to the waiting crowd.
  void TryOneRunUnitsBoost();

  void ShowSkinsShop();
  void ShowSettingsPopUp();
  void ToggleVibrationsState();
  void ToggleAudioState();
  bool IsVibrationsEnabled() const;
  bool IsAudioEnabled() const;
  int GetCurrentLvlNo() const;

  /// The level an upgrade has for a boost and step: boost / step, 0 when the step is 0.
  static int UpgradeLvl(int boost, int step);
  /// basePrice x (level + 1).
  static int UpgradePrice(int basePrice, int lvl);

 private:
  struct Upgrade;
  Upgrade Left();
  Upgrade Right();
  void TryBuy(const Upgrade& upgrade);

  bool wasSpeedLimitAD_ = false;
  bool wasStartSpeedAD_ = false;
  bool wasBoostUnitsAD_ = false;
  std::string sourceName_ = "login_game";
  bool wasReset_ = false;
  int leftUpgradeAmmount_ = 0;
  int rightUpgradeAmmount_ = 0;
};
