// A fresh engine, an assets folder and a preference store of the test's own
// for every localization test: write the text files and the setup, then
// spawn the language manager as the root manager does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/preferences.h"
#include "game/localization/language_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace loc_test {

class LocalizationTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    shippedRoot_ = sw::Resources::Root();
    sw::Resources::SetRoot(assets_.path());
    prefs_ = std::make_unique<sw::Preferences>(PrefsFile());
    LanguageManager::UsePreferences(prefs_.get());
    LanguageManager::SetLaunchLanguage(std::nullopt);
  }
  void TearDown() override {
    EngineTest::TearDown();
    LanguageManager::UsePreferences(nullptr);
    LanguageManager::SetLaunchLanguage(std::nullopt);
    sw::Resources::SetRoot(shippedRoot_);
  }

  /// Writes <assets>/<path>, replacing it, and forgets what was cached.
  void WriteAsset(const std::string& path, const std::string& text) {
    sw::test::WriteText(assets_.path() / path, text);
    sw::Resources::ClearCache();
  }
  /// A setup listing `files` ("{"filesType": 0, "file": "Localization/A"}, ...").
  void WriteSetup(const std::string& files, int headerLines = 1) {
    WriteAsset("Settings/FilesContainerSetup.json", "{\"headerLinesCount\": " + std::to_string(headerLines) +
                                                        ", \"localizedKeyIndex\": 0, \"filesCollection\": [" + files +
                                                        "]}");
  }
  /// One TEXTS file at Localization/Texts.csv with a header line and `rows`.
  void WriteTexts(const std::string& rows) {
    WriteAsset("Localization/Texts.csv", "KEY;PL;EN;DE;FR\n" + rows);
    WriteSetup(R"({"filesType": 0, "file": "Localization/Texts"})");
  }
  /// The preference file as another run would find it: LANGUAGE_SAVE = `name`.
  void SaveLanguageAsLastRun(const std::string& name) {
    sw::Preferences last(PrefsFile());
    last.SetString(LanguageManager::LANGUAGE_KEY, name);
    ASSERT_TRUE(last.Save());
    prefs_ = std::make_unique<sw::Preferences>(PrefsFile());
    LanguageManager::UsePreferences(prefs_.get());
  }
  /// What a fresh run would read back from the preference file.
  std::string SavedLanguage() const {
    return sw::Preferences(PrefsFile()).GetString(LanguageManager::LANGUAGE_KEY, "<none>");
  }
  std::filesystem::path PrefsFile() const { return assets_.path() / "data" / "preferences.json"; }

  /// Spawns the manager as the root manager's template would, with `language` as the template value.
  LanguageManager* Spawn(Language language = Language::PL) {
    sw::GameObject* go = sw::GameObject::Create("LanguageManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<LanguageManager>();
    manager->language = language;
    go->SetActive(true);  // enabled: reads the saved language and the files
    return manager;
  }

  sw::test::TempFolder assets_;
  std::unique_ptr<sw::Preferences> prefs_;

 private:
  std::filesystem::path shippedRoot_;
};

}  // namespace loc_test
