// Reading the units settings asset. Every problem throws a FieldError whose
// path names the field ("unitSkinsCollection[3].inGameMesh.body"), so the
// loader can say in one line where the file is wrong.
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "game/skins/units_settings.h"
#include "game/util/utils_collections.h"

namespace {

using nlohmann::json;
using sw::fields::FieldError;

// Runs `read` and puts `segment` in front of the path of any FieldError it throws. Nested calls
// build the full path from the inside out: a bad colour leaves ReadColor with an empty path, then
// gains "body", "inGameMesh", "[3]" and "unitSkinsCollection" as it passes each level. Exceptions
// of the JSON library become FieldErrors here, starting their path at this segment.
template <typename F>
void Within(const std::string& segment, F&& read) {
  try {
    read();
  } catch (const FieldError& e) { throw e.Under(segment); } catch (const json::exception& e) {
    throw FieldError(segment, sw::fields::PlainMessage(e));
  }
}

// "[3]"; built by appending, as "[" + ... trips a false -Wrestrict in GCC 12.
std::string Index(size_t i) {
  std::string segment(1, '[');
  segment += std::to_string(i);
  segment += ']';
  return segment;
}

// The path is left empty because the caller's Within() supplies it. Call this before looking up
// keys: find() on a value that is not an object just returns end(), so a wrong type would pass for
// an object with all its keys left out.
void ExpectObject(const json& j) {
  if (!j.is_object()) throw FieldError("", std::string("type must be object, but is ") + j.type_name());
}

/// Reads `key` of the object `j` into `out` when it is there (a plain field).
template <typename T>
void ReadKey(const json& j, const char* key, T& out) {
  // A missing key leaves `out` untouched, so the default the caller put there stands.
  auto it = j.find(key);
  if (it == j.end()) return;
  Within(key, [&] { sw::fields::Read(*it, out); });
}

// The returned reference points into `j` and lives only as long as it does. The error already
// carries the key as its path, so calls are not wrapped in Within() for that key.
const json& RequireKey(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) throw FieldError(key, "is missing");
  return *it;
}

sw::Color ReadColor(const json& j) {
  sw::Color c;
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if (sw::Color::TryParseHtml(text.c_str(), c)) return c;
    throw FieldError("", "colour \"" + text + "\" is not \"#RRGGBB\" or \"#RRGGBBAA\"");
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      // is_number() must come first, as get<double>() on a string would throw the library's own
      // error instead of this message. The range test is negated so that NaN fails it too. For [1,
      // 2, 0] the path ends in "[1]".
      if (!j[i].is_number() || !(j[i].get<double>() >= 0.0 && j[i].get<double>() <= 1.0))
        throw FieldError(Index(i), "colour channels are numbers from 0 to 1, but this is " + j[i].dump());
      channels[i] = j[i].get<float>();
    }
    return {channels[0], channels[1], channels[2], channels[3]};
  }
  throw FieldError(
      "", "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers from 0 to 1, but this is " + j.dump());
}

// Names must match exactly, including case: "cap" is refused where "Cap" is accepted. The message
// lists the choices in the map's order, so head shapes read "Box, Capsule, Sphere".
template <typename E>
E ReadName(const json& j, const std::map<std::string, E>& names) {
  std::string known;
  for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + name;
  if (!j.is_string()) throw FieldError("", "expected one of " + known + ", but is " + j.dump());
  auto it = names.find(j.get_ref<const std::string&>());
  if (it == names.end()) throw FieldError("", "\"" + j.get_ref<const std::string&>() + "\" is not one of " + known);
  return it->second;
}

const std::map<std::string, sw::HeadShape> kHeadShapes = {
    {"Sphere", sw::HeadShape::Sphere}, {"Box", sw::HeadShape::Box}, {"Capsule", sw::HeadShape::Capsule}};

const std::map<std::string, sw::Accessory> kAccessories = {
    {"None", sw::Accessory::None},   {"Cap", sw::Accessory::Cap},           {"Crown", sw::Accessory::Crown},
    {"Horns", sw::Accessory::Horns}, {"Backpack", sw::Accessory::Backpack}, {"Antenna", sw::Accessory::Antenna},
    {"Halo", sw::Accessory::Halo}};

sw::HumanoidLook ReadLook(const json& j) {
  ExpectObject(j);
  sw::HumanoidLook look;
  // Each key is paired with the address of the member it fills in the local `look`, so a new
  // colour needs only one more entry here.
  const std::pair<const char*, sw::Color*> colours[] = {{"body", &look.body},           {"head", &look.head},
                                                        {"arms", &look.arms},           {"legs", &look.legs},
                                                        {"accessory", &look.accessory}, {"eyes", &look.eyes}};
  // `target = colour` makes a plain copy of the pointer because C++17 lambdas cannot capture a
  // structured binding.
  for (const auto& [key, colour] : colours)
    if (auto it = j.find(key); it != j.end()) Within(key, [&, target = colour] { *target = ReadColor(*it); });
  if (auto it = j.find("headShape"); it != j.end())
    Within("headShape", [&] { look.headShape = ReadName(*it, kHeadShapes); });
  if (auto it = j.find("accessoryKind"); it != j.end())
    Within("accessoryKind", [&] { look.accessoryKind = ReadName(*it, kAccessories); });
  const std::pair<const char*, float*> sizes[] = {
      {"height", &look.height}, {"bodyWidth", &look.bodyWidth}, {"headScale", &look.headScale}};
  for (const auto& [key, size] : sizes) {
    ReadKey(j, key, *size);
    // Checked whether or not the key was present, so the defaults of sw::HumanoidLook must lie in
    // this range too. 0 is refused and 3 accepted; the negated form also refuses NaN.
    if (!(*size > 0.0f && *size <= 3.0f))
      throw FieldError(key, "must be above 0 and at most 3, but is " + std::to_string(*size));
  }
  return look;
}

// Only "id" is required. Without the other keys a skin has an empty name, is not default and wears
// the default look. Its picture stays null until PaintPictures().
UnitSkinDefinition ReadSkin(const json& j) {
  ExpectObject(j);
  UnitSkinDefinition skin;
  const json& id = RequireKey(j, "id");
  Within("id", [&] { sw::fields::Read(id, skin.id); });
  ReadKey(j, "name", skin.name);
  ReadKey(j, "isDefault", skin.isDefault);
  if (auto it = j.find("inGameMesh"); it != j.end()) Within("inGameMesh", [&] { skin.inGameMesh = ReadLook(*it); });
  return skin;
}

// Where each skin ID was first met, for the duplicate message.
using SeenIds = std::map<int, std::string>;

// emplace() keeps the existing entry on a repeat, so `it->second` is still the place where the ID
// was first met. If skins 0 and 4 of the shop share an ID, the error is raised at skin 4 and names
// "unitSkinsCollection[0]".
void CheckUnique(SeenIds& seen, int id, const std::string& where) {
  auto [it, added] = seen.emplace(id, where);
  if (!added) throw FieldError("id", "id " + std::to_string(id) + " is used by " + it->second + " too");
}

}  // namespace

// Shop skins are read completely before the special records, which may refer to them by ID.
// `skinIds` spans both passes, so a special record's own skin cannot reuse a shop skin's ID. The
// first problem throws and the half-filled settings are discarded.
UnitsSettings UnitsSettings::FromJson(const json& j) {
  ExpectObject(j);
  UnitsSettings settings;
  SeenIds skinIds;

  if (auto it = j.find("unitSkinsCollection"); it != j.end()) {
    Within("unitSkinsCollection", [&] {
      if (!it->is_array()) throw FieldError("", std::string("type must be array, but is ") + it->type_name());
      for (size_t i = 0; i < it->size(); ++i) {
        const std::string where = "unitSkinsCollection" + Index(i);
        Within(Index(i), [&] {
          settings.unitSkinsCollection.push_back(ReadSkin((*it)[i]));
          CheckUnique(skinIds, settings.unitSkinsCollection.back().id, where);
        });
      }
    });
  }
  // A missing or empty shop list fails here as well. Default flags on skins that belong to special
  // records do not count, since those are read later.
  bool anyDefault = false;
  for (const UnitSkinDefinition& skin : settings.unitSkinsCollection) anyDefault = anyDefault || skin.isDefault;
  if (!anyDefault) throw FieldError("unitSkinsCollection", "no skin is default, so a new player would own none");

  if (auto it = j.find("specialSkinsCollection"); it != j.end()) {
    // Kept apart from `skinIds`: a special record may have the same number as a skin, but not as
    // another special record.
    SeenIds specialIds;
    Within("specialSkinsCollection", [&] {
      if (!it->is_array()) throw FieldError("", std::string("type must be array, but is ") + it->type_name());
      for (size_t i = 0; i < it->size(); ++i) {
        Within(Index(i), [&] {
          const json& record = (*it)[i];
          ExpectObject(record);
          UnlockSkinData special;
          const json& id = RequireKey(record, "id");
          Within("id", [&] { sw::fields::Read(id, special.id); });
          CheckUnique(specialIds, special.id, "specialSkinsCollection" + Index(i));
          ReadKey(record, "lvlsToUnlock", special.lvlsToUnlock);
          const json& skin = RequireKey(record, "skinToUnlock");
          Within("skinToUnlock", [&] {
            if (skin.is_object()) {
              UnitSkinDefinition own = ReadSkin(skin);
              CheckUnique(skinIds, own.id, "specialSkinsCollection" + Index(i) + ".skinToUnlock");
              // The record points at the stored copy, not at `own`, which goes away at the end of
              // this block.
              special.skinToUnlock = settings.AddSpecialOnlySkin(std::move(own));
            } else if (skin.is_number_integer()) {
              int id = 0;
              sw::fields::Read(skin, id);
              // Only shop skins are searched, so the ID of another special record's own skin is
              // refused. The pointer goes into the vector's storage, so unitSkinsCollection must
              // not grow or be reordered from here on; returning the settings by move keeps it
              // valid.
              special.skinToUnlock = GetElementByID(std::as_const(settings.unitSkinsCollection), id);
              if (!special.skinToUnlock)
                throw FieldError("", "no skin of unitSkinsCollection has id " + std::to_string(id));
            } else {
              throw FieldError(
                  "", std::string("a skin (object) or the id of a shop skin (integer), but is ") + skin.type_name());
            }
          });
          settings.specialSkinsCollection.push_back(special);
        });
      }
    });
  }
  return settings;
}
