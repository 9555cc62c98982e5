// A small key/value store for player preferences (the saved language, ...),
// kept as a JSON file in the data folder. Each key holds one int, float or
// string; a Get of another type returns the default. Changes reach the file
// on Save(), which the app calls when it pauses and quits. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sw {

class Preferences {
 public:
  /// A store kept in `file`; nothing is read until the first call that needs it.
  explicit Preferences(std::filesystem::path file);

  /// The game's store: "preferences.json" in Paths::DataDir(), chosen on first use.
  static Preferences& Get();

  /// Stores an int at `key`, replacing a value of any type; kept in memory until Save().
  void SetInt(std::string_view key, int value);
  /// The int at `key`, or `fallback` when the key is missing or holds another type.
  int GetInt(std::string_view key, int fallback = 0);
  /// Stores a float at `key`; NaN and infinities do not survive a restart.
  void SetFloat(std::string_view key, float value);
  /// The float at `key`, or `fallback` when the key is missing or holds another type.
  float GetFloat(std::string_view key, float fallback = 0.0f);
  /// Stores a UTF-8 string at `key` (invalid bytes are replaced when saved).
  void SetString(std::string_view key, std::string_view value);
  /// The string at `key`, or `fallback` when the key is missing or holds another type.
  std::string GetString(std::string_view key, std::string_view fallback = {});
  /// Whether `key` holds a value of any type.
  bool HasKey(std::string_view key);
  /// Removes `key`; nothing happens when it is missing.
  void DeleteKey(std::string_view key);
  /// Removes every key (the file changes at the next Save()).
  void DeleteAll();

  /// Writes the file (safely, see WriteFileAtomic) when something changed; false after one error line.
  /// A file that could not be read at the start (no permission, not a regular
  /// file) is never written over: Save() then returns false. A damaged one
  /// was moved aside ("<file>.unreadable-<time>") and is replaced.
  bool Save();
  /// The file this store reads and writes.
  const std::filesystem::path& File() const { return file_; }

  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  /// The values of a preference file's bytes: a JSON object whose ints,
  /// floats and strings are kept. False with `problem` for anything else;
  /// `skipped` lists the keys of other types ("'a', 'b'").
  static bool Parse(std::span<const uint8_t> bytes, Values& out, std::string& problem, std::string& skipped);

 private:
  void EnsureLoaded();
  void Set(std::string_view key, Value value);
  void SetAside(const std::string& problem);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool keepFile_ = false;  // the file could not be read: leave it alone
};

}  // namespace sw
