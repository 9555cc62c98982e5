// Settings assets: JSON files under the assets folder, read by resource path
// ("Settings/UnitsSettings" is <root>/Settings/UnitsSettings.json), parsed
// once into a typed struct (see fields.h) and cached for the run.
//
// A missing file, malformed JSON or a value of the wrong type logs one error
// line naming the file (and the field) and returns nullptr; the caller then
// applies its own fallback. Failed loads are not cached, so the next call
// tries again. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/fields.h"

namespace sw {

class Resources {
 public:
  /// Folder holding the assets; default SWARMWAY_SOURCE_DIR "/assets". Clears the cache.
  static void SetRoot(std::filesystem::path root);
  /// The folder set by SetRoot (or the default).
  static const std::filesystem::path& Root();

  /// The asset at `path` (no extension) as a T, or nullptr after one error line.
  /// The pointer stays valid until ClearCache() or SetRoot().
  template <class T>
  static const T* Load(std::string_view path);

  /// The raw text of <root>/<path><extension> (e.g. ".csv"), cached like Load; nullptr when unreadable.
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
    T value{};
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
  if (auto it = cache.find(key); it != cache.end()) return &static_cast<TypedEntry<T>*>(it->second.get())->value;

  nlohmann::json json;
  if (!ReadJson(path, json)) return nullptr;
  auto entry = std::make_unique<TypedEntry<T>>();
  try {
    fields::Read(json, entry->value);
  } catch (const fields::FieldError& e) {
    LogBadField(path, e.Path(), e.Problem());
    return nullptr;
  } catch (const std::exception& e) {
    LogBadField(path, "", fields::PlainMessage(e));
    return nullptr;
  }
  const T* result = &entry->value;
  cache.emplace(std::move(key), std::move(entry));
  return result;
}

}  // namespace sw
