// One skin of the catalogue: the look a crowd member takes when it wears the
// skin, and the skin's picture for the shop.
#pragma once

#include <string>
#include <utility>

#include "engine/anim/humanoid_look.h"
#include "engine/ui/sprite_atlas.h"
#include "game/util/iid_equatable.h"

class UnitSkinDefinition : public IIDEquatable {
 public:
  int id = 0;                   // a GUID hash drawn once when the record was made; never changes
  std::string name;             // English display name
  bool isDefault = false;       // owned by every player from the start; never sold, never won
  sw::HumanoidLook inGameMesh;  // the member's body when wearing this skin
  sw::Sprite skinImage;         // shop picture in SpriteAtlas::Get(); null until painted

  UnitSkinDefinition() = default;
  UnitSkinDefinition(int id, std::string name, bool isDefault, const sw::HumanoidLook& look)
      : id(id), name(std::move(name)), isDefault(isDefault), inGameMesh(look) {}

  int ID() const override { return id; }
  bool IDEqual(int otherId) const override { return otherId == id; }
  bool IsDefault() const { return isDefault; }
  const std::string& Name() const { return name; }
  /// What a character wearing this skin looks like (build or re-skin a rig from it).
  const sw::HumanoidLook& InGameLook() const { return inGameMesh; }
  sw::Sprite SkinImage() const { return skinImage; }
};
