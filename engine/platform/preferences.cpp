/*
 * Holds settings in memory as a map of typed values and moves them to and from a JSON file. The
 * accessors load the file on first use and then work on the map alone; changes set dirty_ until
 * Save() writes the whole map. Damaged content is moved aside so a new file can take its place,
 * and when the file cannot be read or moved, keepFile_ blocks writing. Nothing here locks, so
 * calls must stay on one thread.
 */
#include "engine/platform/preferences.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"

namespace sw {

namespace {
// Bigger than any preference file the game writes; a larger file is not ours.
constexpr size_t kMaxFileBytes = size_t{4} << 20;
}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

// The path is fixed at the first call, so Paths::SetDataDir() must come before it; a later
// override does not move this store.
Preferences& Preferences::Get() {
  static Preferences shared(Paths::DataDir() / "preferences.json");
  return shared;
}

void Preferences::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a failed load is not tried again and its error is logged once.
  loaded_ = true;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec) && !ec) return;  // first start: nothing saved yet

  std::vector<uint8_t> bytes;
  std::string error;
  switch (ReadFileStatus(file_, bytes, &error, kMaxFileBytes)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      return;  // first start: nothing saved yet
    case ReadStatus::TooLarge:
      SetAside("it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
      return;
    case ReadStatus::NotRegular:
    case ReadStatus::Failed:
      // Perhaps readable later (a permission, a full table of open files):
      // the saved language is still in it, so nothing is written over it.
      keepFile_ = true;
      Log::Error("Preferences: " + error + "; starting with no preferences, and the file is left as it is");
      return;
  }
  Values values;
  std::string problem, skipped;
  if (!Parse(bytes, values, problem, skipped)) {
    SetAside("it is malformed (" + problem + ")");
    return;
  }
  // A non-finite float is written as null; such keys read back as missing.
  if (!skipped.empty())
    Log::Warning("Preferences file " + file_.string() + ": ignored keys that hold no int, float or string: " + skipped);
  values_ = std::move(values);
}

// Fills a local map and hands it over only at the end, so `out` is unchanged when the bytes are
// refused.
bool Preferences::Parse(std::span<const uint8_t> bytes, Values& out, std::string& problem, std::string& skipped) {
  Values values;
  try {
    nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end());
    if (!json.is_object()) throw std::runtime_error(std::string("it holds a ") + json.type_name() + ", not an object");
    for (auto it = json.begin(); it != json.end(); ++it) {
      const nlohmann::json& v = it.value();
      // An integer must fit an int to stay one: 3000000000 is above 2147483647, so it is kept as a
      // float and GetInt() answers with its fallback.
      if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
          v.get<int64_t>() <= std::numeric_limits<int>::max())
        values[it.key()] = v.get<int>();
      else if (v.is_number())
        values[it.key()] = v.get<float>();
      else if (v.is_string())
        values[it.key()] = v.get<std::string>();
      else
        skipped += (skipped.empty() ? "'" : ", '") + it.key() + "'";
    }
  } catch (const std::exception& e) {
    problem = fields::PlainMessage(e);
    return false;
  }
  out = std::move(values);
  return true;
}

// Only a real change marks the store dirty, which spares Save() a write. Variants of different
// types compare unequal, so replacing int 1 with float 1.0 counts as a change.
void Preferences::Set(std::string_view key, Value value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return;
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// Types are not converted: a key set with SetFloat() gives `fallback` here, even for a whole
// number.
int Preferences::GetInt(std::string_view key, int fallback) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it != values_.end() && std::holds_alternative<std::string>(it->second)) return std::get<std::string>(it->second);
  return std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  EnsureLoaded();
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// The map stays empty either way, and dirty_ stays false, so no new file is written until a value
// changes.
void Preferences::SetAside(const std::string& problem) {
  const std::string keptAs = KeepUnreadableFile(file_);
  if (keptAs.empty()) {
    keepFile_ = true;  // the only copy of what it held: never written over
    Log::Error("Preferences file " + file_.string() + ": " + problem +
               " and it cannot be moved aside; starting with no preferences, and the file is left as it is");
    return;
  }
  Log::Error("Preferences file " + file_.string() + ": " + problem + "; kept as " + keptAs +
             ", starting with no preferences");
}

bool Preferences::Save() {
  // With nothing changed this succeeds without touching the disk, even when the file is being left
  // alone.
  if (!dirty_) return true;
  if (keepFile_) return false;  // said once, at the start
  nlohmann::json json = nlohmann::json::object();
  // A whole float keeps its decimal point in the JSON (2.0f becomes 2.0), so it comes back as a
  // float and not as an int.
  for (const auto& entry : values_) std::visit([&](const auto& v) { json[entry.first] = v; }, entry.second);
  // Invalid UTF-8 in a string is replaced rather than failing the whole save.
  std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  if (!WriteFileAtomic(file_, text, &error)) {
    Log::Error("Preferences not saved: " + error);
    return false;
  }
  // Cleared only after a successful write, so a later Save() tries again after a failure.
  dirty_ = false;
  return true;
}

}  // namespace sw
