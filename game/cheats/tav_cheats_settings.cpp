/*
 * Loads the console's settings once and groups the registered cheats into named categories for the
 * menu. Instance fills a process-wide cache through Load, which turns the stored key name into a
 * key with KeyFromName. Loading leaves the categories empty: they appear only after
 * RefreshCheatsCollection, which has BuildCategories walk the registry.
 */
#include "game/cheats/tav_cheats_settings.h"

#include <cctype>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/cheats/cheat_registry.h"

namespace {

// The flag is kept apart from the pointer so that a failed load is remembered too: with loaded
// true and settings null, Instance returns null without trying again.
struct Cache {
  bool loaded = false;
  std::unique_ptr<TAVCheatsSettings> settings;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::unique_ptr<TAVCheatsSettings> Load() {
  std::error_code ec;
  // Given an error code, exists returns false instead of throwing, so a path that cannot be
  // checked counts as a missing asset.
  if (!std::filesystem::exists(sw::Resources::FileFor(TAVCheatsSettings::kResourcePath), ec)) return nullptr;
  const TAVCheatsSettingsAsset* asset = sw::Resources::Load<TAVCheatsSettingsAsset>(TAVCheatsSettings::kResourcePath);
  if (!asset) return nullptr;  // the resources said why
  auto settings = std::make_unique<TAVCheatsSettings>();
  settings->isAutoinitializeEnabled = asset->isAutoinitializeEnabled;
  sw::Key key = TAVCheatsSettings::KeyFromName(asset->triggerKey);
  // F3 shows the stats overlay and F11 takes screenshots.
  if (key == sw::Key::None || key == sw::Key::F3 || key == sw::Key::F11) {
    sw::Log::Warning("[TAVCheats] " + std::string(TAVCheatsSettings::kResourcePath) + ".json: triggerKey '" +
                     asset->triggerKey + "' cannot open the menu; F1 does");
    key = sw::Key::F1;
  }
  settings->triggerKey = key;
  return settings;
}

}  // namespace

TAVCheatsSettings* TAVCheatsSettings::Instance() {
  Cache& cache = TheCache();
  if (!cache.loaded) {
    cache.loaded = true;
    cache.settings = Load();
  }
  return cache.settings.get();
}

// Destroys the settings, so pointers taken from Instance earlier must not be used after this.
void TAVCheatsSettings::ResetInstance() {
  TheCache().loaded = false;
  TheCache().settings.reset();
}

bool TAVCheatsSettings::IsAutoInitialize() {
  TAVCheatsSettings* settings = Instance();
  return settings && settings->isAutoinitializeEnabled;
}

void TAVCheatsSettings::RefreshCheatsCollection() { RefreshCheatsCollection(CheatRegistry::Global()); }

void TAVCheatsSettings::RefreshCheatsCollection(const CheatRegistry& registry) {
  cheatsCategories = BuildCategories(registry);
}

// Categories stand in the order their first cheat is met; a container that is abstract or not
// derived from the cheat base adds none.
std::vector<CheatCategory> TAVCheatsSettings::BuildCategories(const CheatRegistry& registry) {
  std::vector<CheatCategory> categories;
  for (const auto& container : registry.Containers()) {
    if (container->isAbstract || !container->derivesFromCheatBase) continue;
    for (const auto& method : container->methods) {
      const CheatAttribute& mark = method->attribute;
      const std::string categoryName = mark.CheatCategory.empty() ? DEFAULT_CATEGORY_NAME : mark.CheatCategory;
      // Looked up afresh for each method, because emplace_back can move the vector's elements and
      // leave an older pointer dangling.
      CheatCategory* category = nullptr;
      for (CheatCategory& c : categories)
        if (c.Equals(categoryName)) {
          category = &c;
          break;
        }
      if (!category) category = &categories.emplace_back(categoryName);
      const std::string name = mark.CheatName.empty() ? SpaceMethodName(method->name) : mark.CheatName;
      category->AddCheat(CheatInfo(name, method.get()));
    }
  }
  return categories;
}

std::string TAVCheatsSettings::SpaceMethodName(std::string_view name) {
  bool blank = true;
  for (char c : name) blank &= std::isspace(static_cast<unsigned char>(c)) != 0;
  if (blank) return {};
  std::string spaced;
  spaced.reserve(name.size() + 8);
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A capital after the first character gets a space unless one is already there, so runs of
    // capitals split: AddHPCheat becomes Add H P Cheat.
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && name[i - 1] != ' ') spaced += ' ';
    spaced += c;
  }
  return spaced;
}

// Letters, digits and function keys are computed as offsets, so each group must be consecutive in
// sw::Key: K is A + 10, and F12 gives F1 + 11. F0 and F13 give None. A lone F is the letter, since
// the one-character test comes first.
sw::Key TAVCheatsSettings::KeyFromName(std::string_view name) {
  using sw::Key;
  if (name == "Backquote") return Key::Backquote;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
  if (name.size() == 4 && name.substr(0, 3) == "Num" && name[3] >= '0' && name[3] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (name[3] - '0'));
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return Key::None;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  return Key::None;
}
