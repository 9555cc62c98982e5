// The skin manager: which skins a player owns (and so may wear in the crowd)
// and which special skin comes next. The catalogue is the units settings
// asset; ownership lives in the wallet.
#pragma once

#include <vector>

#include "game/core/manager_singleton_base.h"
#include "game/progress/player_wallet.h"
#include "game/skins/units_settings.h"

class UnitsManager : public ManagerSingletonBase<UnitsManager> {
 public:
  /// Base behaviour, then takes the units settings asset (and so paints the pictures).
  void Initialize() override;

  /// The catalogue in use: the one given to SetSettings, else the asset.
  const UnitsSettings& Settings() const;
  /// Uses `settings` (kept by the caller, outliving its use here) instead of
  /// the asset; null goes back to the asset.
  void SetSettings(const UnitsSettings* settings) { settings_ = settings; }

  /// Every skin of the shop, in shop order.
  const std::vector<UnitSkinDefinition>& GetAllSkins() const;
  /// The skins the player may wear, as a new list: the shop skins that are
  /// default or whose ID the wallet holds, in shop order; then the skin of
  /// each claimed special skin, in the order claimed (records missing from
  /// the catalogue are skipped). A skin owned both ways is listed twice.
  std::vector<const UnitSkinDefinition*> GetAvailableSkins(const PlayerWallet& wallet) const;
  /// The special skin to offer after the settled ones: the first with no
  /// IDs; else the one after the last ID's record (the first when no record
  /// has that ID); null past the end.
  const UnlockSkinData* GetNextSpecialSkinData(const std::vector<int>& unlockedIds) const;
  /// Some special skin is still to be offered to the owner of `wallet`.
  bool IsAnySpecialSkinToUnlock(const PlayerWallet& wallet) const;
  /// The same for the game's wallet (the wallet owner in the scene); false without one.
  bool IsAnySpecialSkinToUnlock() const;

  const UnitSkinDefinition* GetSkinDefinition(int id) const { return Settings().GetSkinDefinition(id); }
  const UnlockSkinData* GetSpecialSkinData(int id) const { return Settings().GetSpecialSkinData(id); }

 private:
  const UnitsSettings* settings_ = nullptr;
};
