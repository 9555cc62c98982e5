// LanguageManager: the texts of the current language, looked up by key.
//
// The language is the one saved in the player's preferences under
// LANGUAGE_KEY ("PL", "EN", "DE" or "FR"), read when the manager is enabled
// (at start-up, when the root manager spawns it, so the first frame already
// has it), else the template's `language`. SetLanguage switches, saves the
// choice at once and raises OnLanguageChange; labels (LocalizedLabel) follow.
//
// Lookups: GetTextByKey over the TEXTS then SINGLES files, GetDescriptionByKey
// over the DESCRIPTIONS files, GetNoteById over the NOTES files (see
// files_container_setup.h for the file format). A key is trimmed first; the
// first row of a key wins; the text comes back trimmed with "\n" and "\u002C"
// turned into a line break and a comma. A miss logs a red line and gives
// back the key (a note: ""). The keys the game uses are in text_keys.h; their
// English texts, which also stand in where no manager exists, are the EN
// column of assets/Localization/Texts.csv (FindEnglishText).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "game/core/manager_singleton_base.h"
#include "game/localization/files_container_setup.h"
#include "game/localization/language.h"

namespace sw {
class Preferences;
}

class LanguageManager : public ManagerSingletonBase<LanguageManager> {
 public:
  using TextPair = FilesContainerSetup::TextPair;

  static constexpr const char* LANGUAGE_KEY = "LANGUAGE_SAVE";

  Language language = Language::PL;  // template value: the language when none is saved
  sw::Event<> OnLanguageChange;      // after every SetLanguage, the texts already switched

  Language CurrentLanguage() const { return language; }
  /// Rows of the TEXTS files, then of the SINGLES files, for the current language.
  const std::vector<TextPair>& TextCollection() const { return textCollection_; }
  const std::vector<TextPair>& DescriptionCollection() const { return descriptionCollection_; }
  const std::map<int, std::string>& NotesCollection() const { return notesCollection_; }
  int LocalizedKeyIndex() const { return localizedKeyIndex_; }
  /// Goes up on every rebuild of the collections (labels use it to spot stale texts).
  uint32_t TextsVersion() const { return textsVersion_; }

  /// Switches the language, rebuilds the texts, saves the choice (the
  /// preference file is written now) and raises OnLanguageChange.
  void SetLanguage(Language newLanguage);
  /// Rebuilds the three collections for the current language; when the setup
  /// asset cannot be read it logs an error and keeps them as they were.
  void RefreshTextCollection();

  std::string GetTextByKey(std::string_view key) const;
  /// The text of `key`, or none when the key has no row (after the same red
  /// line as GetTextByKey). A text may equal its key ("OK", English texts
  /// keyed by themselves): only this tells such a text from a miss.
  std::optional<std::string> FindTextByKey(std::string_view key) const;
  std::string GetDescriptionByKey(std::string_view key) const;
  /// The note's text; "" for -1 and (after a red line) for an unknown ID.
  std::string GetNoteById(int id) const;
  /// Keys of TextCollection containing `tag`, in order (repeated keys repeated).
  std::vector<std::string> GetAllKeyWithTag(std::string_view tag) const;
  /// One of GetAllKeyWithTag at random; none when no key matches.
  std::optional<std::string> GetRandomKeyWithTag(std::string_view tag) const;
  /// One key containing `prefix` (anywhere) and not `suffix`, at random; none when none does.
  std::optional<std::string> GetRandomKeyWithPrefixWithoutSuffix(std::string_view prefix,
                                                                 std::string_view suffix) const;

  /// The text of `key` when the manager exists, else `fallback`: for texts
  /// whose fallback is template data.
  static std::string TextOr(std::string_view key, std::string_view fallback);
  /// The text of `key` in the current language, else its English text: for
  /// screens that format a text ("LEVEL {0}") or show it outside a label.
  static std::string TextOrEnglish(std::string_view key);
  /// The English column of the game's texts file (kTextsFile) for `key`, as
  /// a lookup shows it (trimmed, "\n" and "\u002C" turned back); none when
  /// the file is missing, lacks the key or has a blank text for it. It needs no manager: it is what a
  /// screen shows before the manager exists, and the English names of buttons.
  static std::optional<std::string> FindEnglishText(std::string_view key);
  /// FindEnglishText, or the key itself when there is none.
  static std::string EnglishText(std::string_view key);

  /// The resource path of the game's texts (semicolon-separated, one header
  /// line, the key in column 0, then PL, EN, DE and FR).
  static constexpr std::string_view kTextsFile = "Localization/Texts";

  /// A language for this run only (the --lang flag): it wins over the saved
  /// one and is not saved itself. Set before the manager is spawned; none clears it.
  static void SetLaunchLanguage(std::optional<Language> launchLanguage);
  /// The preference store the language is read from and saved to; null (the
  /// default) is the game's shared store. Tests pass a store of their own.
  static void UsePreferences(sw::Preferences* store);

 protected:
  void OnEnable() override;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using KeyIndex = std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>>;

  static sw::Preferences& Store();
  static void IndexFirstRows(const std::vector<TextPair>& rows, KeyIndex& index);
  static std::string Lookup(const std::vector<TextPair>& rows, const KeyIndex& index, std::string_view key,
                            const char* missMessage);
  static std::optional<std::string> Find(const std::vector<TextPair>& rows, const KeyIndex& index, std::string_view key,
                                         const char* missMessage);
  void LoadSavedLanguage();

  std::vector<TextPair> textCollection_;
  std::vector<TextPair> descriptionCollection_;
  std::map<int, std::string> notesCollection_;
  KeyIndex textIndex_;         // key -> first row of TextCollection with it
  KeyIndex descriptionIndex_;  // the same for DescriptionCollection
  int localizedKeyIndex_ = 0;
  uint32_t textsVersion_ = 0;
};
