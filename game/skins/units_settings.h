// The skin catalogue, the settings asset "Settings/UnitsSettings": every skin
// of the shop in shop order, and the special skins in the order they are
// offered. Read-only after loading; loaded once and cached for the run.
//
// Asset format (assets/Settings/UnitsSettings.json):
//
//   {"unitSkinsCollection": [
//      {"id": 406541775, "name": "Sunny", "isDefault": true,
//       "inGameMesh": {"body": "#FFC83D", "head": "#F9D2B0", "arms": "#FFC83D",
//                      "legs": "#3D5A98", "accessory": [1, 0.5, 0], "eyes": "#1A1A29",
//                      "headShape": "Sphere", "accessoryKind": "Cap",
//                      "height": 1.0, "bodyWidth": 1.0, "headScale": 1.0}}, ...],
//    "specialSkinsCollection": [
//      {"id": -1224500604, "lvlsToUnlock": 2, "skinToUnlock": {a skin as above}},
//      {"id": 1120175466, "lvlsToUnlock": 3, "skinToUnlock": 406541775}, ...]}
//
// Colours are "#RRGGBB", "#RRGGBBAA" or arrays of 3 or 4 numbers from 0 to 1;
// look keys left out keep sw::HumanoidLook's defaults. A special skin's
// `skinToUnlock` is either a skin of its own (earned only this way, never
// sold) or the ID of a shop skin. IDs are unique among all skins and among
// all special records; every skin record needs its "id".
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // Required for: FromJson's parameter

#include "engine/ui/sprite_atlas.h"
#include "game/skins/unit_skin_definition.h"
#include "game/skins/unlock_skin_data.h"

class UnitsSettings {
 public:
  static constexpr const char* kResourcePath = "Settings/UnitsSettings";
  static constexpr int kSkinImageSize = 160;       // texels, square
  static constexpr int kSpecialPictureSize = 224;  // texels, square

  std::vector<UnitSkinDefinition> unitSkinsCollection;  // every skin of the shop, in shop order
  std::vector<UnlockSkinData> specialSkinsCollection;   // in the order they are offered

  UnitsSettings() = default;
  // Special records point at skins of these same settings: moving keeps the
  // skins where they are, a copy would point into the original.
  UnitsSettings(UnitsSettings&&) = default;
  UnitsSettings& operator=(UnitsSettings&&) = default;
  UnitsSettings(const UnitsSettings&) = delete;
  UnitsSettings& operator=(const UnitsSettings&) = delete;

  /// The cached catalogue, read on first use with its pictures painted into
  /// SpriteAtlas::Get(). Never null: when the asset is missing or bad, one
  /// error line names the file and the field, and BuiltIn() stands in.
  static const UnitsSettings* Instance();
  /// Forgets the cached catalogue (tests, or after the file changed); the next
  /// Instance() reads the asset again. Pointers into the old one dangle.
  static void ResetCache();

  /// The catalogue at resource `path`, or BuiltIn() after one error line.
  /// `loaded` (optional) tells which. Pictures are not painted.
  static UnitsSettings LoadOrBuiltIn(std::string_view path, bool* loaded = nullptr);
  /// Parses the asset's JSON; throws sw::fields::FieldError naming the field
  /// of the first problem (wrong type, bad colour, duplicate or unknown ID...).
  static UnitsSettings FromJson(const nlohmann::json& json);
  /// The stand-in for a missing asset: the three default skins of the shipped
  /// catalogue (same IDs and looks), no special skins.
  static UnitsSettings BuiltIn();

  /// The shop skin with that ID, else the special-only skin with it, or null.
  const UnitSkinDefinition* GetSkinDefinition(int id) const;
  /// The special record with that ID, or null.
  const UnlockSkinData* GetSpecialSkinData(int id) const;

  /// Keeps a skin that only a special record gives (never sold) and returns
  /// it, for the record's skinToUnlock. Its address never changes.
  const UnitSkinDefinition* AddSpecialOnlySkin(UnitSkinDefinition skin);
  const std::deque<UnitSkinDefinition>& SpecialOnlySkins() const { return specialOnlySkins_; }

  /// Paints every skin's picture and the special records' three pictures into
  /// `atlas` and stores the sprites in the records. Painting again replaces
  /// the pictures in place (names are made from the IDs).
  void PaintPictures(sw::SpriteAtlas& atlas);

 private:
  std::deque<UnitSkinDefinition> specialOnlySkins_;
};
