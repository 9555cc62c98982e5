/*
 * Loads the skin catalogue, keeps one copy of it for the run, and has its pictures painted into a
 * sprite atlas. Instance() reads the asset on first use, paints, and from then on hands out the
 * same object until ResetCache() drops it. A missing, unreadable or malformed asset ends in one
 * logged error and the built-in skins, so callers get a usable catalogue either way.
 * LoadOrBuiltIn() used alone leaves the sprites null, since painting is a separate step.
 */
#include "game/skins/units_settings.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/skins/skin_pictures.h"
#include "game/util/utils_collections.h"
#include "game/util/utils_format.h"

namespace {

std::unique_ptr<UnitsSettings>& Cached() {
  static std::unique_ptr<UnitsSettings> cached;
  return cached;
}

// Eyes, head shape and proportions are not set here, so they keep sw::HumanoidLook's defaults.
sw::HumanoidLook Look(uint32_t body, uint32_t head, uint32_t arms, uint32_t legs, uint32_t accessory,
                      sw::Accessory kind) {
  sw::HumanoidLook look;
  look.body = sw::Color::FromHex(body);
  look.head = sw::Color::FromHex(head);
  look.arms = sw::Color::FromHex(arms);
  look.legs = sw::Color::FromHex(legs);
  look.accessory = sw::Color::FromHex(accessory);
  look.accessoryKind = kind;
  return look;
}

// `text` is assigned only on success. Streaming an empty buffer would set the fail bit on `out`,
// hence the peek: an empty file counts as read, and the JSON parser then rejects its empty text.
bool ReadWholeFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return false;
  std::ostringstream out;
  if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();
  if (in.bad()) return false;
  text = std::move(out).str();
  return true;
}

}  // namespace

const UnitsSettings* UnitsSettings::Instance() {
  std::unique_ptr<UnitsSettings>& cached = Cached();
  if (!cached) {
    cached = std::make_unique<UnitsSettings>(LoadOrBuiltIn(kResourcePath));
    cached->PaintPictures(sw::SpriteAtlas::Get());
  }
  return cached.get();
}

void UnitsSettings::ResetCache() { Cached().reset(); }

UnitsSettings UnitsSettings::LoadOrBuiltIn(std::string_view path, bool* loaded) {
  // Cleared first, so that each fallback path below reports false without setting it itself.
  if (loaded) *loaded = false;
  const std::filesystem::path file = sw::Resources::FileFor(path);
  auto fallBack = [&](const std::string& problem) {
    sw::Log::Error(SetColor(
        "Settings asset '" + std::string(path) + "' (" + file.string() + ")" + problem + "; using the built-in skins",
        sw::Color::red()));
    return BuiltIn();
  };
  std::error_code ec;
  std::string text;
  // The error_code overload returns false instead of throwing when the file system query fails, so
  // that case also ends in the fallback.
  if (!std::filesystem::is_regular_file(file, ec)) return fallBack(" not found");
  if (!ReadWholeFile(file, text)) return fallBack(" could not be read");
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const std::exception& e) { return fallBack(" is not valid JSON: " + sw::fields::PlainMessage(e)); }
  try {
    UnitsSettings settings = FromJson(json);
    if (loaded) *loaded = true;
    return settings;
  } catch (const sw::fields::FieldError& e) {
    // The path is empty when the root itself is wrong, for example an array instead of an object;
    // the message then names no field.
    std::string field = e.Path().empty() ? "" : " field '" + e.Path() + "'";
    return fallBack(field + ": " + e.Problem());
  }
}

UnitsSettings UnitsSettings::BuiltIn() {
  // The default skins of the shipped catalogue, with the same IDs, so a
  // player's crowd looks the same whichever of the two it gets.
  UnitsSettings settings;
  settings.unitSkinsCollection = {
      {406541775, "Sunny", true, Look(0xFFC83D, 0xF9D2B0, 0xFFC83D, 0x3D5A98, 0xFFFFFF, sw::Accessory::None)},
      {1118112233, "Coral", true, Look(0xFF6B57, 0xF2C29B, 0xFF6B57, 0x2B2D42, 0x17B3A3, sw::Accessory::Cap)},
      {-2096213391, "Minty", true, Look(0x3DDC84, 0xC98E66, 0x3DDC84, 0x23395B, 0xFF8C32, sw::Accessory::Backpack)},
  };
  return settings;
}

// Shop skins are searched first, so they win if a catalogue filled by hand uses an ID in both
// lists.
const UnitSkinDefinition* UnitsSettings::GetSkinDefinition(int id) const {
  if (const UnitSkinDefinition* skin = GetElementByID(unitSkinsCollection, id)) return skin;
  return GetElementByID(specialOnlySkins_, id);
}

const UnlockSkinData* UnitsSettings::GetSpecialSkinData(int id) const {
  return GetElementByID(specialSkinsCollection, id);
}

// A deque's push_back leaves existing elements where they are, which keeps pointers handed out
// earlier valid; a vector could move them when it grows.
const UnitSkinDefinition* UnitsSettings::AddSpecialOnlySkin(UnitSkinDefinition skin) {
  specialOnlySkins_.push_back(std::move(skin));
  return &specialOnlySkins_.back();
}

void UnitsSettings::PaintPictures(sw::SpriteAtlas& atlas) {
  using skin_pictures::Style;
  auto paint = [&](const std::string& name, int size, const sw::HumanoidLook& look, Style style) {
    return atlas.Add(name, size, size, [&](sw::Image& canvas) { skin_pictures::PaintCharacter(canvas, look, style); });
  };
  for (UnitSkinDefinition& skin : unitSkinsCollection)
    skin.skinImage = paint("skin_icon_" + std::to_string(skin.id), kSkinImageSize, skin.inGameMesh, Style::Icon);
  for (UnitSkinDefinition& skin : specialOnlySkins_)
    skin.skinImage = paint("skin_icon_" + std::to_string(skin.id), kSkinImageSize, skin.inGameMesh, Style::Icon);
  // Special records have their own name prefix because their IDs are unique only among themselves
  // and may equal a skin's ID. One size for all three styles is what makes them line up.
  for (UnlockSkinData& special : specialSkinsCollection) {
    // Without a skin there is no look to paint, so the record's sprites stay as they were.
    if (!special.skinToUnlock) continue;
    const sw::HumanoidLook& look = special.skinToUnlock->inGameMesh;
    const std::string prefix = "special_skin_" + std::to_string(special.id);
    special.coloredSkinSprite = paint(prefix + "_colored", kSpecialPictureSize, look, Style::Colored);
    special.shadowSkinSprite = paint(prefix + "_shadow", kSpecialPictureSize, look, Style::Shadow);
    special.outlineSkinSprite = paint(prefix + "_outline", kSpecialPictureSize, look, Style::Outline);
  }
}
