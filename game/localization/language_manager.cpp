/*
 * Serves the game's texts in the current language. On enable it settles the language (launch
 * choice, then saved choice, else the value already held), loads the rows through
 * FilesContainerSetup and indexes them by key; SetLanguage repeats the load, saves the choice and
 * tells listeners. The collections hold the cells as written, and lookups trim and convert them on
 * the way out. Apart from that, a cached English column read straight from the texts file serves
 * as a fallback, which works even without a manager instance.
 */
#include "game/localization/language_manager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "engine/platform/preferences.h"
#include "game/util/utils_collections.h"
#include "game/util/utils_format.h"

namespace {

using FileType = FilesContainerSetup::FileType;

const sw::Color kRed(1, 0, 0, 1);

// Kept outside the manager, so a choice made before the manager exists is there when OnEnable
// looks for it.
std::optional<Language>& LaunchLanguage() {
  static std::optional<Language> launch;
  return launch;
}

// Returns a reference to the pointer so that UsePreferences can replace it. The store is not owned
// here and must outlive its use; null brings back the shared preferences.
sw::Preferences*& StoreOverride() {
  static sw::Preferences* store = nullptr;
  return store;
}

std::string_view TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

// A stored text as it is shown: trimmed, then the written-out line breaks and commas turned back.
std::string Shown(std::string_view stored) { return FixCommaUnicode(FixNewlineUnicode(TrimSpaces(stored))); }

// The English column of the texts file, the first row of a key winning (a
// blank text counts as none); read again when the file's text changed (a
// new resource root, a cleared cache).
struct EnglishColumn {
  // Empty when no file was read, which keeps that state apart from a file whose text is empty.
  std::optional<std::string> source;  // the text the column was read from
  std::unordered_map<std::string, std::string> texts;
};

// The returned map is the cache itself and a later call may refill it, so callers should copy what
// they need, as FindEnglishText does.
const std::unordered_map<std::string, std::string>& EnglishTexts() {
  static EnglishColumn column;
  // A missing file is the manager's to report when it reads the texts.
  std::error_code error;
  // This form of exists returns false on an error instead of throwing, so a failed test is treated
  // like a missing file.
  const std::string* source =
      std::filesystem::exists(sw::Resources::FileFor(LanguageManager::kTextsFile, FilesContainerSetup::kFileExtension),
                              error)
          ? sw::Resources::LoadText(LanguageManager::kTextsFile, FilesContainerSetup::kFileExtension)
          : nullptr;
  if (!source) {
    column.source.reset();
    column.texts.clear();
    return column.texts;
  }
  // Compares the contents, not the pointer: the same text loaded again costs no new parse, and new
  // text is noticed even at an old address.
  if (column.source == *source) return column.texts;
  column.source = *source;
  column.texts.clear();
  std::string_view text = *source;
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  const int english = static_cast<int>(Language::EN);
  size_t start = 0;
  // `start` may equal the size once, which handles the empty line after a final line feed; its
  // empty key is then dropped. Without a final line feed, `end` becomes the size and the next
  // start lies beyond it, ending the loop.
  for (int line = 1; start <= text.size(); ++line) {
    size_t end = text.find(FilesContainerSetup::LINE_SEPARATOR, start);
    if (end == std::string_view::npos) end = text.size();
    if (line > 1) {  // the header line names the columns
      std::vector<std::string_view> fields = FilesContainerSetup::SplitFields(text.substr(start, end - start));
      std::string_view key = TrimSpaces(FilesContainerSetup::GetSafeTextLineFieldAt(fields, 0));
      std::string shown = Shown(FilesContainerSetup::GetSafeTextLineFieldAt(fields, english));
      // A row without visible English text is not stored, so a later row of the same key can still
      // supply one.
      if (!key.empty() && !shown.empty()) column.texts.emplace(std::string(key), std::move(shown));
    }
    start = end + 1;
  }
  return column.texts;
}

// The pattern must contain "{0}": without it find gives npos and replace throws. Only the first
// one is filled in.
std::string Format(const char* pattern, std::string_view value) {
  std::string text = pattern;
  text.replace(text.find("{0}"), 3, value);
  return text;
}

}  // namespace

// Read only by LoadSavedLanguage, so setting it later does not switch a manager that is already
// enabled.
void LanguageManager::SetLaunchLanguage(std::optional<Language> launchLanguage) { LaunchLanguage() = launchLanguage; }

void LanguageManager::UsePreferences(sw::Preferences* store) { StoreOverride() = store; }

sw::Preferences& LanguageManager::Store() { return StoreOverride() ? *StoreOverride() : sw::Preferences::Get(); }

void LanguageManager::OnEnable() {
  ManagerSingletonBase::OnEnable();
  // Must come before the refresh, which reads the rows of whatever `language` holds.
  LoadSavedLanguage();
  RefreshTextCollection();
  const FilesContainerSetup* setup = FilesContainerSetup::Instance();
  localizedKeyIndex_ = setup ? setup->localizedKeyIndex : 0;
}

// A launch choice returns before the store is touched, so the saved one is neither read nor
// changed. With nothing saved, `language` silently keeps its value; a saved name that does not
// match exactly, such as "en", keeps it too but logs a warning.
void LanguageManager::LoadSavedLanguage() {
  if (LaunchLanguage()) {
    language = *LaunchLanguage();
    sw::Log::Info("[LANGUAGE] " + LanguageName(language) + " for this run (--lang; the saved choice stays)");
    return;
  }
  sw::Preferences& store = Store();
  if (!store.HasKey(LANGUAGE_KEY)) return;
  std::string saved = store.GetString(LANGUAGE_KEY);
  if (std::optional<Language> chosen = LanguageFromName(saved)) {
    language = *chosen;
  } else {
    sw::Log::Warning(SetColor(std::string("[LANGUAGE] the saved language '") + saved + "' under " + LANGUAGE_KEY +
                                  " is none of PL, EN, DE, FR; keeping " + LanguageName(language),
                              sw::Color(1, 0.92f, 0.016f, 1)));
  }
}

// The event comes last, so listeners that fetch their texts again already get the new language.
// The choice is saved even in a run started with a launch language.
void LanguageManager::SetLanguage(Language newLanguage) {
  language = newLanguage;
  RefreshTextCollection();
  sw::Preferences& store = Store();
  store.SetString(LANGUAGE_KEY, LanguageName(language));
  store.Save();  // logs its own error line when the file cannot be written
  OnLanguageChange.Raise();
}

void LanguageManager::RefreshTextCollection() {
  const FilesContainerSetup* setup = FilesContainerSetup::Instance();
  // Leaves before anything is cleared, so the rows, indexes and version of the last successful
  // load stay usable.
  if (!setup) {
    sw::Log::Error(Format("Blad odswiezenia kolekcji plikow dla jezyka {0}", LanguageName(language)));
    return;
  }
  textCollection_.clear();
  descriptionCollection_.clear();
  notesCollection_.clear();
  // TEXTS rows go in before SINGLES rows, so a key present in both shows its TEXTS row, the first
  // one being indexed.
  for (FileType type : {FileType::TEXTS, FileType::SINGLES})
    if (auto rows = setup->GetTextFilesContentForLanguageAndType(language, type))
      textCollection_.insert(textCollection_.end(), std::make_move_iterator(rows->begin()),
                             std::make_move_iterator(rows->end()));
  if (auto rows = setup->GetTextFilesContentForLanguageAndType(language, FileType::DESCRIPTIONS))
    descriptionCollection_ = std::move(*rows);
  notesCollection_ = setup->GetNotesForLanguage(language);
  // The indexes hold positions in the vectors, so they must be rebuilt whenever the rows change.
  IndexFirstRows(textCollection_, textIndex_);
  IndexFirstRows(descriptionCollection_, descriptionIndex_);
  // Raised only once rows and indexes are complete, so a changed number means new texts are ready.
  ++textsVersion_;
}

void LanguageManager::IndexFirstRows(const std::vector<TextPair>& rows, KeyIndex& index) {
  index.clear();
  index.reserve(rows.size());
  // With PLAY in rows 0 and 5 the index keeps 0. Keys go in exactly as written, untrimmed.
  for (size_t i = 0; i < rows.size(); ++i) index.emplace(rows[i].first, i);  // keeps the first row of a key
}

// Three outcomes: a blank key gives nothing and logs nothing, an unknown key gives nothing and
// logs a warning, and a known key with a blank cell gives an empty string. Callers that want a
// fallback must therefore test for empty as well.
std::optional<std::string> LanguageManager::Find(const std::vector<TextPair>& rows, const KeyIndex& index,
                                                 std::string_view key, const char* missMessage) {
  std::string_view trimmed = TrimSpaces(key);
  if (trimmed.empty()) return std::nullopt;
  if (auto it = index.find(trimmed); it != index.end()) return Shown(rows[it->second].second);
  sw::Log::Warning(SetColor(Format(missMessage, trimmed), kRed));
  return std::nullopt;
}

// An unknown key comes back exactly as passed in, spaces included, so the gap shows on screen; a
// known key with a blank cell gives "".
std::string LanguageManager::Lookup(const std::vector<TextPair>& rows, const KeyIndex& index, std::string_view key,
                                    const char* missMessage) {
  if (TrimSpaces(key).empty()) return {};
  return Find(rows, index, key, missMessage).value_or(std::string(key));
}

std::optional<std::string> LanguageManager::FindTextByKey(std::string_view key) const {
  return Find(textCollection_, textIndex_, key, "Brak zdefionowanej wartosci textu dla klucza: [{0}]!");
}

std::string LanguageManager::GetTextByKey(std::string_view key) const {
  return Lookup(textCollection_, textIndex_, key, "Brak zdefionowanej wartosci textu dla klucza: [{0}]!");
}

std::string LanguageManager::GetDescriptionByKey(std::string_view key) const {
  return Lookup(descriptionCollection_, descriptionIndex_, key, "Brak zdefionowanej wartosci opisu dla klucza: [{0}]!");
}

std::string LanguageManager::GetNoteById(int id) const {
  // An ID of -1 is an accepted way to ask for no note, so it logs no warning.
  if (id == -1) return {};
  if (auto it = notesCollection_.find(id); it != notesCollection_.end()) return Shown(it->second);
  sw::Log::Warning(
      SetColor(Format("Brak zdefionowanej wartosci textu dla klucza o id: [{0}]!", std::to_string(id)), kRed));
  return {};
}

// Matches the tag anywhere in the key, case included. A key written in two rows is listed twice,
// so it also enters the random choice below twice.
std::vector<std::string> LanguageManager::GetAllKeyWithTag(std::string_view tag) const {
  std::vector<std::string> keys;
  for (const TextPair& row : textCollection_)
    if (row.first.find(tag) != std::string::npos) keys.push_back(row.first);
  return keys;
}

std::optional<std::string> LanguageManager::GetRandomKeyWithTag(std::string_view tag) const {
  std::vector<std::string> keys = GetAllKeyWithTag(tag);
  // Tested first, so GetRandomElement is never given an empty list.
  if (keys.empty()) return std::nullopt;
  return GetRandomElement(keys);
}

std::optional<std::string> LanguageManager::GetRandomKeyWithPrefixWithoutSuffix(std::string_view prefix,
                                                                                std::string_view suffix) const {
  std::vector<std::string> keys;
  for (const TextPair& row : textCollection_)
    if (row.first.find(prefix) != std::string::npos && row.first.find(suffix) == std::string::npos)
      keys.push_back(row.first);
  if (keys.empty()) return std::nullopt;
  return GetRandomElement(keys);
}

// A miss is silent here, unlike in Find, and covers a blank English cell as well, since
// EnglishTexts does not store those.
std::optional<std::string> LanguageManager::FindEnglishText(std::string_view key) {
  const auto& texts = EnglishTexts();
  if (auto it = texts.find(std::string(TrimSpaces(key))); it != texts.end()) return it->second;
  return std::nullopt;
}

std::string LanguageManager::EnglishText(std::string_view key) {
  return FindEnglishText(key).value_or(std::string(key));
}

// Tries the current language, then English, then gives the key itself. A key missing from the
// current language still logs Find's warning, even when English has the text.
std::string LanguageManager::TextOrEnglish(std::string_view key) {
  // A text that reads like its key is still the language's text: only a
  // missing row (or a blank cell) falls back to English.
  if (const LanguageManager* manager = Instance()) {
    std::optional<std::string> text = manager->FindTextByKey(key);
    if (text && !text->empty()) return *text;
  }
  return EnglishText(key);
}

// Unlike TextOrEnglish this skips the English column: no manager, a missing row or a blank cell
// leads straight to `fallback`.
std::string LanguageManager::TextOr(std::string_view key, std::string_view fallback) {
  const LanguageManager* manager = Instance();
  if (!manager) return std::string(fallback);
  std::optional<std::string> text = manager->FindTextByKey(key);
  return !text || text->empty() ? std::string(fallback) : *text;
}
