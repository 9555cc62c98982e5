// One special skin: earned over a run of won levels rather than bought. The
// progress screen shows its dark silhouette, fills it with the coloured
// picture as levels are won, and draws the outline over both; the three
// pictures have the same size and line up exactly.
#pragma once

#include "engine/ui/sprite_atlas.h"
#include "game/skins/unit_skin_definition.h"
#include "game/util/iid_equatable.h"

class UnlockSkinData : public IIDEquatable {
 public:
  int id = 0;            // a GUID hash drawn once when the record was made; never changes
  int lvlsToUnlock = 1;  // levels to win to earn the skin
  /// The skin the player gets; owned by the units settings that hold this
  /// record. Null when the record names no skin (it is then never listed).
  const UnitSkinDefinition* skinToUnlock = nullptr;
  sw::Sprite coloredSkinSprite;  // full colour, shown as the progress fills
  sw::Sprite shadowSkinSprite;   // dark silhouette behind the progress
  sw::Sprite outlineSkinSprite;  // outline drawn over the progress

  UnlockSkinData() = default;
  UnlockSkinData(int id, int lvlsToUnlock, const UnitSkinDefinition* skinToUnlock)
      : id(id), lvlsToUnlock(lvlsToUnlock), skinToUnlock(skinToUnlock) {}

  int ID() const override { return id; }
  bool IDEqual(int otherId) const override { return otherId == id; }
  int LvlsToUnlock() const { return lvlsToUnlock; }
  const UnitSkinDefinition* SkinToUnlock() const { return skinToUnlock; }
};
