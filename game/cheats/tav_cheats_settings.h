// The console's settings asset (assets/Settings/TAVCheatsSettings.json: the
// key that opens the menu, whether the console creates itself at start) and
// the cheat categories it builds from the registered cheats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/input.h"
#include "game/cheats/cheat_category.h"

class CheatRegistry;

/// The asset as stored.
struct TAVCheatsSettingsAsset {
  std::string triggerKey = "F1";  // F1..F12 (not F3, F11), Backquote, A..Z, Num0..Num9
  bool isAutoinitializeEnabled = true;
};
SW_FIELDS(TAVCheatsSettingsAsset, triggerKey, isAutoinitializeEnabled)

class TAVCheatsSettings {
 public:
  static constexpr const char* DEFAULT_CATEGORY_NAME = "Other";
  static constexpr const char* kResourcePath = "Settings/TAVCheatsSettings";

  sw::Key triggerKey = sw::Key::F1;
  std::vector<CheatCategory> cheatsCategories;
  bool isAutoinitializeEnabled = true;

  /// Loaded on first use and kept; null (after one warning) when the asset
  /// is missing or unreadable.
  static TAVCheatsSettings* Instance();
  /// Forgets the loaded settings (tests, or after the assets folder changed).
  static void ResetInstance();
  /// The instance's flag; false without an instance.
  static bool IsAutoInitialize();

  void SetAutoInit(bool flag) { isAutoinitializeEnabled = flag; }
  void SetTriggerKey(sw::Key key) { triggerKey = key; }
  /// Rebuilds `cheatsCategories` from the game's registered cheats.
  void RefreshCheatsCollection();
  void RefreshCheatsCollection(const CheatRegistry& registry);

  /// The categories of `registry`'s cheats, in the order the menu shows them.
  static std::vector<CheatCategory> BuildCategories(const CheatRegistry& registry);
  /// "AddCoinsCheat" -> "Add Coins Cheat"; empty for an empty or blank name.
  static std::string SpaceMethodName(std::string_view name);
  /// The key a name stands for ("F1", "Backquote", "K"); Key::None when unknown.
  static sw::Key KeyFromName(std::string_view name);
};
