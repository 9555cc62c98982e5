// The texts the game ships: every key the code names has a text in every
// language, the files hold nothing a translator would be warned about, and
// the font draws every letter they use.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/font_atlas.h"
#include "game/localization/files_container_setup.h"
#include "game/localization/language_manager.h"
#include "game/localization/text_keys.h"

namespace {

using FileType = FilesContainerSetup::FileType;
// The tests below loop over this list, so a language that is not in it goes unchecked.
constexpr Language kLanguages[] = {Language::PL, Language::EN, Language::DE, Language::FR};

// Leaves the resource root alone, unlike LocalizationTest, and so reads the game's own files.
// Clearing the cache keeps leftovers of earlier tests out.
class ShippedTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { sw::Resources::ClearCache(); }
  const FilesContainerSetup* ShippedSetup() {
    const FilesContainerSetup* setup = FilesContainerSetup::Instance();
    // ADD_FAILURE because an ASSERT needs a function returning void. It does not stop the test, so
    // callers still check for null.
    if (!setup) ADD_FAILURE() << "the shipped Settings/FilesContainerSetup does not load";
    return setup;
  }
};

// Compares the keys both ways: a row the code does not name fails inside the loop, and a named key
// without a row fails after it.
TEST_F(ShippedTextsTest, EveryKeyOfTheCodeHasATextInEveryLanguageAndNoOtherKeysAreShipped) {
  const FilesContainerSetup* setup = ShippedSetup();
  ASSERT_NE(setup, nullptr);
  // A set drops repeats, so a size below that of the array means a key is listed twice.
  std::set<std::string> named(std::begin(text_keys::kAll), std::end(text_keys::kAll));
  EXPECT_EQ(named.size(), std::size(text_keys::kAll)) << "a key is listed twice in text_keys.h";
  for (Language language : kLanguages) {
    std::optional<std::vector<FilesContainerSetup::TextPair>> rows =
        setup->GetTextFilesContentForLanguageAndType(language, FileType::TEXTS);
    ASSERT_TRUE(rows.has_value());
    std::set<std::string> shipped;
    for (const auto& [key, text] : *rows) {
      if (key.empty()) continue;  // the empty last line
      shipped.insert(key);
      // A text that is empty or only spaces counts as missing. A row that lacks the column passes,
      // because it is read as the Polish text.
      EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << key << " has no " << LanguageName(language);
      EXPECT_TRUE(named.count(key)) << key << " is shipped but not in text_keys.h";
    }
    for (const std::string& key : named) EXPECT_TRUE(shipped.count(key)) << key << " is in text_keys.h but has no row";
  }
}

TEST_F(ShippedTextsTest, ShippedFilesGiveNoWarnings) {
  // Opened before the setup is loaded, so that complaints about the setup itself count too.
  sw::ScopedLogCapture log;
  const FilesContainerSetup* setup = ShippedSetup();
  ASSERT_NE(setup, nullptr);
  // Rows are checked when they are read, so the keys are fetched for their log lines and the
  // result is dropped.
  for (FileType type : {FileType::TEXTS, FileType::DESCRIPTIONS, FileType::SINGLES, FileType::NOTES})
    setup->GetAllKeysByType(type);
  for (const sw::LogEntry& e : log.sink().entries) EXPECT_EQ(e.level, sw::LogLevel::Info) << e.text;
}

// Works both ways: a "_FORMAT" key must hold "{0}", and a text with "{0}" must belong to such a
// key.
TEST_F(ShippedTextsTest, FormatKeysHoldTheirNumberInEveryLanguage) {
  const FilesContainerSetup* setup = ShippedSetup();
  ASSERT_NE(setup, nullptr);
  for (Language language : kLanguages) {
    std::vector<FilesContainerSetup::TextPair> rows =
        setup->GetTextFilesContentForLanguageAndType(language, FileType::TEXTS).value();
    for (const auto& [key, text] : rows) {
      // "_FORMAT" has 7 characters, and the size check keeps size() - 7 from wrapping around on
      // short or empty keys. For "SCORE_FORMAT", 12 long, the comparison starts at 5.
      bool isFormat = key.size() > 7 && key.compare(key.size() - 7, 7, "_FORMAT") == 0;
      EXPECT_EQ(text.find("{0}") != std::string::npos, isFormat) << key << " in " << LanguageName(language);
    }
  }
}

TEST_F(ShippedTextsTest, TheFontHasEveryLetterOfTheShippedTexts) {
  sw::FontAtlas& font = sw::FontAtlas::Get();
  if (!font.IsLoaded()) GTEST_SKIP() << "no font on this machine";
  const FilesContainerSetup* setup = ShippedSetup();
  ASSERT_NE(setup, nullptr);
  std::set<uint32_t> missing;
  for (Language language : kLanguages) {
    std::vector<FilesContainerSetup::TextPair> rows =
        setup->GetTextFilesContentForLanguageAndType(language, FileType::TEXTS).value();
    for (const auto& [key, text] : rows)
      for (size_t i = 0; i < text.size();) {
        // DecodeUtf8 moves i past the character it reads; the loop has no step of its own.
        uint32_t cp = sw::DecodeUtf8(text, i);
        if (!font.HasGlyph(cp)) missing.insert(cp);
      }
  }
  // The set is sorted, so the code point named is the lowest one missing, and begin() is read only
  // when there is one.
  EXPECT_TRUE(missing.empty()) << missing.size() << " code points without a glyph, the first U+" << std::hex
                               << (missing.empty() ? 0 : *missing.begin());
}

}  // namespace
