/*
 * Reads the listed text files and turns their rows into key and text pairs, notes by ID, or plain
 * key lists. Each of these readers gets its texts from GetFilesOfType, which skips unreadable
 * files and runs a one-time check, and then walks them with ForEachRow. Rows arrive as views into
 * the loaded text, so the readers copy what they return. The check only logs: it drops or changes
 * no row. What has been reported is remembered in one set shared by the whole process.
 */
#include "game/localization/files_container_setup.h"

#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/font_atlas.h"  // Required for: DecodeUtf8()
#include "game/util/utils_format.h"

namespace {

constexpr std::string_view kSetupPath = "Settings/FilesContainerSetup";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t kLanguageColumns = 4;  // PL EN DE FR after the key
constexpr size_t kLinesNamed = 8;       // line numbers quoted per problem

// The result is a view into `text`. Blank input returns early, because substr would throw for a
// start of npos.
std::string_view TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

// Calls `row(lineNumber, fields)` for every line after the header (line
// numbers count from 1, header included). A byte-order mark that a
// spreadsheet put at the start of the file is not part of the first field.
void ForEachRow(std::string_view text, int headerLines,
                const std::function<void(int, const std::vector<std::string_view>&)>& row) {
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  size_t start = 0;
  // The loop ends on a missing separator, not on reaching the end of the text, so "A\nB\n" gives
  // three lines, the third one empty.
  for (int lineNumber = 1;; ++lineNumber) {
    size_t end = text.find(FilesContainerSetup::LINE_SEPARATOR, start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (lineNumber > headerLines) row(lineNumber, FilesContainerSetup::SplitFields(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// DecodeUtf8 moves `i` forward and gives U+FFFD for broken bytes. A text may also contain that
// character properly encoded, so its three bytes are compared before the text is called invalid.
bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    if (sw::DecodeUtf8(text, i) == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

// What ParseToInt reads as the number written (its 0 also means "not a number").
bool IsWholeNumber(std::string_view text) {
  std::string_view digits = TrimSpaces(text);
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  // A result of 0 counts only when the digits are all zeros: "000" passes, while other digits that
  // ParseToInt still turns into 0 are refused.
  return ParseToInt(text) != 0 || digits.find_first_not_of('0') == std::string_view::npos;
}

// "4, 9, 12" (and how many more), for one warning line.
std::string LineList(const std::vector<std::string>& items) {
  std::string out;
  // Ten items give the first eight, then " and 2 more".
  for (size_t i = 0; i < items.size() && i < kLinesNamed; ++i) out += (i ? ", " : "") + items[i];
  if (items.size() > kLinesNamed) out += " and " + std::to_string(items.size() - kLinesNamed) + " more";
  return out;
}

// Files already checked (and files already reported missing), once per run
// and content: a language change re-reads the rows but says nothing new.
std::set<std::string>& ReportedFiles() {
  static std::set<std::string> reported;
  return reported;
}

// The problems a translator would want to hear about, one warning per kind.
void CheckFileOnce(const FilesContainerSetup& setup, const FilesContainerSetup::FileElement& element,
                   const std::string& text) {
  // The content hash is part of the ID, so a file whose text changed during the run is checked
  // again, while an unchanged one is skipped.
  std::string id = element.file + "#" + std::to_string(std::hash<std::string>{}(text));
  if (!ReportedFiles().insert(id).second) return;

  const bool notes = element.filesType == FilesContainerSetup::FileType::NOTES;
  std::vector<std::string> noSeparator, shortRows, spacedKeys, repeated, notNumbers, badBytes;
  std::set<std::string> keys;
  ForEachRow(text, setup.headerLinesCount, [&](int line, const std::vector<std::string_view>& fields) {
    std::string where = std::to_string(line);
    std::string_view raw = fields.empty() ? std::string_view() : fields[0];
    // Only a row with a single field can be blank here; ";;" splits into three fields and goes
    // through the checks below.
    bool blank = fields.size() == 1 && TrimSpaces(raw).empty();
    if (blank) return;  // the empty last line, or a spacer row
    for (std::string_view f : fields)
      if (!IsValidUtf8(f)) {
        // One bad field is enough; stopping here lists the line once however many of its fields
        // are broken.
        badBytes.push_back(where);
        break;
      }
    // Leaving here keeps the row out of `keys`, so it is not reported as a repeated key as well.
    if (fields.size() == 1) {
      noSeparator.push_back(where);
      return;
    }
    std::string key(raw);
    // A full row has five fields: "PLAY;GRAJ;PLAY" has three and is reported.
    if (fields.size() < kLanguageColumns + 1) shortRows.push_back(where + " (" + key + ")");
    if (notes) {
      if (!IsWholeNumber(raw)) notNumbers.push_back(where + " ('" + key + "')");
      // Notes are compared by the parsed number, as GetNotesForLanguage stores them. Two IDs that
      // are not numbers both become 0, so the second is also reported as repeated.
      key = std::to_string(ParseToInt(raw));
    } else if (TrimSpaces(raw) != raw) {
      spacedKeys.push_back(where + " ('" + key + "')");
    }
    if (!keys.insert(key).second) repeated.push_back(where + " (" + key + ")");
  });

  const std::string file = element.file + FilesContainerSetup::kFileExtension;
  auto warn = [&](const std::vector<std::string>& lines, const std::string& what) {
    if (!lines.empty()) sw::Log::Warning("Localization file " + file + ": " + what + ": lines " + LineList(lines));
  };
  warn(noSeparator, "rows without ';' (their key gets no text)");
  warn(shortRows, "rows without a column for every language (the missing ones show the Polish text)");
  warn(spacedKeys, "keys with spaces around them (a lookup trims its key, so it never finds them)");
  warn(repeated, notes ? "note IDs given again (the first row keeps the ID)" : "keys given again (the first row wins)");
  warn(notNumbers, "note IDs that are not whole numbers (stored under ID 0)");
  warn(badBytes, "bytes that are not UTF-8 (shown as replacement characters)");
}

}  // namespace

const FilesContainerSetup* FilesContainerSetup::Instance() {
  return sw::Resources::Load<FilesContainerSetup>(kSetupPath);
}

// Stops at the first problem found, so correcting one value may bring up the next.
std::string FilesContainerSetup::FindDamage() const {
  if (localizedKeyIndex != 0)
    return "localizedKeyIndex is " + std::to_string(localizedKeyIndex) + ": the key column must be column 0";
  if (headerLinesCount < 0) return "headerLinesCount is negative";
  for (size_t i = 0; i < filesCollection.size(); ++i) {
    const FileElement& e = filesCollection[i];
    std::string where = "filesCollection[" + std::to_string(i) + "]";
    int type = static_cast<int>(e.filesType);
    // The range test relies on the enum values running from 0 to NOTES without gaps; a type added
    // after NOTES needs this bound and message changed, and a case in FileTypeName.
    if (type < 0 || type > static_cast<int>(FileType::NOTES))
      return where + ".filesType is " + std::to_string(type) + ", not 0 (TEXTS) to 3 (NOTES)";
    if (e.file.empty()) return where + ".file is empty";
  }
  return {};
}

std::string FilesContainerSetup::FileTypeName(FileType type) {
  switch (type) {
    case FileType::TEXTS:
      return "TEXTS";
    case FileType::DESCRIPTIONS:
      return "DESCRIPTIONS";
    case FileType::SINGLES:
      return "SINGLES";
    case FileType::NOTES:
      return "NOTES";
  }
  return std::to_string(static_cast<int>(type));
}

// Empty fields are kept: "A;;B" gives "A", "" and "B", and an empty line gives one empty field, so
// the result always has at least one entry. The views point into `line`.
std::vector<std::string_view> FilesContainerSetup::SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t end = line.find(FIELD_SEPARATOR, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// For "PLAY;GRAJ;PLAY" index 3 is past the end and gives "GRAJ". A column that exists but is empty
// gives "", not the Polish text. The size test also guarantees that fields[1] exists.
std::string_view FilesContainerSetup::GetSafeTextLineFieldAt(const std::vector<std::string_view>& fields, int index) {
  if (fields.size() <= 1 || index < 0) return {};
  if (static_cast<size_t>(index) < fields.size()) return fields[index];
  return fields[1];
}

// The returned pointers refer to texts held by the resource system, not to copies, so the callers
// here use them at once and do not keep them.
std::vector<const std::string*> FilesContainerSetup::GetFilesOfType(FileType type) const {
  std::vector<const std::string*> texts;
  for (const FileElement& element : filesCollection) {
    if (element.filesType != type) continue;
    const std::string* text = sw::Resources::LoadText(element.file, kFileExtension);
    if (!text) {
      // The "missing:" prefix sets these entries apart from the name-and-hash IDs that
      // CheckFileOnce puts in the same set.
      if (ReportedFiles().insert("missing:" + element.file).second)
        sw::Log::Error("Localization: the " + FileTypeName(type) + " file '" + element.file + kFileExtension +
                       "' listed in " + std::string(kSetupPath) + " cannot be read; its texts are missing");
      continue;
    }
    CheckFileOnce(*this, element, *text);
    texts.push_back(text);
  }
  return texts;
}

std::optional<std::vector<FilesContainerSetup::TextPair>> FilesContainerSetup::GetTextFilesContentForLanguageAndType(
    Language language, FileType type) const {
  // Repeated keys stay in the list in file order; choosing the first one is left to whoever
  // indexes the pairs. The returned optional always holds a list, which is empty when no file
  // could be read.
  std::vector<TextPair> pairs;
  for (const std::string* text : GetFilesOfType(type)) {
    ForEachRow(*text, headerLinesCount, [&](int, const std::vector<std::string_view>& fields) {
      pairs.emplace_back(std::string(GetSafeTextLineFieldAt(fields, localizedKeyIndex)),
                         std::string(GetSafeTextLineFieldAt(fields, static_cast<int>(language))));
    });
  }
  sw::Log::Info(FileTypeName(type) + " wczytane w ilosci plikow " + std::to_string(filesCollection.size()) +
                ", zebrano " + std::to_string(pairs.size()) + " rekordow.");
  return pairs;
}

std::map<int, std::string> FilesContainerSetup::GetNotesForLanguage(Language language) const {
  std::map<int, std::string> notes;
  for (const std::string* text : GetFilesOfType(FileType::NOTES)) {
    ForEachRow(*text, headerLinesCount, [&](int, const std::vector<std::string_view>& fields) {
      int id = ParseToInt(GetSafeTextLineFieldAt(fields, localizedKeyIndex));
      // emplace leaves an ID already present untouched: after "7;a" a later "7;b" changes nothing.
      // Rows whose ID is no number, the empty last line included, compete for ID 0.
      notes.emplace(id, std::string(GetSafeTextLineFieldAt(fields, static_cast<int>(language))));
    });
  }
  return notes;
}

std::vector<std::string> FilesContainerSetup::GetAllKeysByType(FileType type) const {
  std::vector<std::string> keys;
  for (const std::string* text : GetFilesOfType(type))
    ForEachRow(*text, headerLinesCount, [&](int, const std::vector<std::string_view>& fields) {
      // Rows with a single field add "", so the list can hold empty and repeated keys.
      keys.emplace_back(GetSafeTextLineFieldAt(fields, localizedKeyIndex));
    });
  return keys;
}
