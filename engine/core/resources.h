// Settings assets: JSON files under the assets folder, read by resource path
// ("Settings/UnitsSettings" is <root>/Settings/UnitsSettings.json), parsed
// once into a typed struct (see fields.h) and cached for the run.
//
// A missing file, malformed JSON, a value of the wrong type, a file larger
// than kMaxAssetBytes, or a struct whose `std::string FindDamage() const`
// answers (values that cannot work together) logs one error line naming the
// file (and the field) and returns nullptr; the caller then applies its own fallback. A failure is
// remembered like a success, so it is reported once and not read again until
// ClearCache() or SetRoot(). Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/fields.h"

namespace sw {

class Resources {
 public:
  /// The largest asset file read (the biggest shipped one is under 20 KB).
  static constexpr size_t kMaxAssetBytes = size_t{1} << 20;

  /// Folder holding the assets; default SWARMWAY_SOURCE_DIR "/assets". Clears the cache.
  static void SetRoot(std::filesystem::path root);
  /// The folder set by SetRoot (or the default).
  static const std::filesystem::path& Root();

  /// The asset at `path` (no extension) as a T, or nullptr (after one error line on the
  /// first call). The pointer stays valid until ClearCache() or SetRoot().
  template <class T>
  static const T* Load(std::string_view path);

  /// The raw text of <root>/<path><extension> (e.g. ".csv"), cached like Load (failures
  /// too); nullptr when unreadable.
  static const std::string* LoadText(std::string_view path, std::string_view extension);

  /// Forgets every cached asset (tests, or after the files changed on disk).
  static void ClearCache();

  /// File that resource `path` with `extension` maps to.
  static std::filesystem::path FileFor(std::string_view path, std::string_view extension = ".json");

 private:
  struct Entry {
    virtual ~Entry() = default;
  };
  template <class T>
  struct TypedEntry : Entry {
    std::optional<T> value;  // empty: the load failed (and was reported)
  };
  using Key = std::pair<std::string, std::type_index>;

  static std::map<Key, std::unique_ptr<Entry>>& Cache();
  /// Reads and parses the JSON file; logs and returns false on failure.
  static bool ReadJson(std::string_view path, nlohmann::json& out);
  static void LogBadField(std::string_view path, const std::string& field, const std::string& problem);
};

template <class T>
const T* Resources::Load(std::string_view path) {
  Key key{std::string(path), std::type_index(typeid(T))};
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) {
    auto& value = static_cast<TypedEntry<T>*>(it->second.get())->value;
    return value ? &*value : nullptr;
  }

  auto entry = std::make_unique<TypedEntry<T>>();
  nlohmann::json json;
  if (ReadJson(path, json)) {
    try {
      T value{};
      fields::Read(json, value);
      std::string damage;
      if constexpr (requires { value.FindDamage(); }) damage = value.FindDamage();
      if (damage.empty())
        entry->value = std::move(value);
      else
        LogBadField(path, "", damage);
    } catch (const fields::FieldError& e) {
      LogBadField(path, e.Path(), e.Problem());
    } catch (const std::exception& e) { LogBadField(path, "", fields::PlainMessage(e)); }
  }
  auto& value = static_cast<TypedEntry<T>*>(cache.emplace(std::move(key), std::move(entry)).first->second.get())->value;
  return value ? &*value : nullptr;
}

}  // namespace sw
