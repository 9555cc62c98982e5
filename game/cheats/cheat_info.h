// What the console knows of one cheat: the method (its container, name,
// mark, typed parameters and a way to call it) and the name it shows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/cheats/cheat_attribute.h"
#include "game/cheats/input_field_type.h"

struct CheatParameterInfo {
  std::string name;
  std::optional<InputFieldType> type;  // empty: a type no input field takes
  std::string typeName;                // the C++ type, for messages
};

/// Stands in for the method a cheat mark sits on.
struct CheatMethodInfo {
  std::string containerName;  // "GameCheats"
  std::string name;           // "AddCoinsCheat"
  CheatAttribute attribute;
  std::vector<CheatParameterInfo> parameters;
  /// Calls the method with one value per parameter (missing or mistyped
  /// values read as the type's zero).
  std::function<void(const std::vector<CheatValue>&)> invoke;

  /// The first parameter of an unsupported type, or null.
  const CheatParameterInfo* UnsupportedParameter() const;
};

class CheatInfo {
 public:
  CheatInfo() = default;
  CheatInfo(std::string name, const CheatMethodInfo* method) : cheatName_(std::move(name)), cachedInfo_(method) {}

  const std::string& CheatName() const { return cheatName_; }
  /// The method to run; it belongs to the registry and lives as long as it.
  const CheatMethodInfo* CachedInfo() const { return cachedInfo_; }
  void SetCheatName(std::string name) { cheatName_ = std::move(name); }
  void SetMethodInfo(const CheatMethodInfo* method) { cachedInfo_ = method; }

 private:
  std::string cheatName_;
  const CheatMethodInfo* cachedInfo_ = nullptr;
};
