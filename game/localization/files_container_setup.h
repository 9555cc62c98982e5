// The list of the game's text files: the settings asset
// "Settings/FilesContainerSetup", with the readers of the files it names.
//
// A text file is a ".csv" text asset (its `file` is the resource path without
// the extension, "Localization/Texts"): one row per key, one column per
// language, fields separated by ';' and nothing else:
//
//   KEY;PL;EN;DE;FR                      <- header line(s), skipped
//   PLAY;GRAJ;PLAY;SPIELEN;JOUER
//   HINT;Hello\u002C world;...           <- "\u002C" is a comma, "\n" a line break
//
// - Lines are split at every line feed and nothing else: a Windows line end
//   leaves "\r" at the end of the last field (texts are trimmed when shown).
// - Every line after the header is a row, the empty last line of a file that
//   ends with a line feed included (it gives the key "" an empty text).
// - There is no quoting: a field cannot hold ';'.
// - Column 0 is the key (for NOTES a decimal ID; not a number: 0), then one
//   column per Language value. A row without the asked language's column
//   gives its column 1 text (Polish); a row with a single field gives "".
//
// Problems a translator can fix (a row without ';', a missing column, a key
// written twice or with spaces around it, a note ID that is not a number,
// bytes that are not UTF-8) are reported once per file with their line
// numbers; the rules above still decide what the game shows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "game/localization/language.h"

struct FilesContainerSetup {
  enum class FileType {
    TEXTS = 0,         // labels: looked up by GetTextByKey
    DESCRIPTIONS = 1,  // longer texts: GetDescriptionByKey
    SINGLES = 2,       // labels too, after the TEXTS files
    NOTES = 3,         // texts by number: GetNoteById
  };

  struct FileElement {
    FileType filesType = FileType::TEXTS;
    std::string file;  // resource path of a ".csv" text asset, without the extension
  };

  /// A (key, text) row read for one language.
  using TextPair = std::pair<std::string, std::string>;

  static constexpr char FIELD_SEPARATOR = ';';
  static constexpr char LINE_SEPARATOR = '\n';
  static constexpr const char* kFileExtension = ".csv";

  int headerLinesCount = 1;                  // lines skipped at the top of every file
  int localizedKeyIndex = 0;                 // the key column; only 0 works (see FindDamage)
  std::vector<FileElement> filesCollection;  // in load order; the asset must list it

  /// The cached asset, or null when it cannot be read (the asset loader has
  /// logged why, naming the file and the field).
  static const FilesContainerSetup* Instance();
  /// Values that cannot work: a key column other than 0, a negative header
  /// count, a file without a path or of an unknown type. Empty when fine.
  std::string FindDamage() const;

  /// "TEXTS" for FileType::TEXTS; the number for a value outside the list.
  static std::string FileTypeName(FileType type);

  /// The text of every file of the type, in list order; a file that cannot be
  /// read is left out after one error line.
  std::vector<const std::string*> GetFilesOfType(FileType type) const;
  /// (key field, language field) of every row after the header of every file
  /// of the type, in order; logs how many rows were collected.
  std::optional<std::vector<TextPair>> GetTextFilesContentForLanguageAndType(Language language, FileType type) const;
  /// ID -> text of the language over every NOTES row; the first row of an ID wins.
  std::map<int, std::string> GetNotesForLanguage(Language language) const;
  /// The key field of every row of the type's files, in order.
  std::vector<std::string> GetAllKeysByType(FileType type) const;

  /// Field `index` of a split row: "" when the row has fewer than two fields,
  /// the field itself when it exists, else field 1 (the Polish text).
  static std::string_view GetSafeTextLineFieldAt(const std::vector<std::string_view>& fields, int index);
  /// A line cut at every FIELD_SEPARATOR (a line without one is one field).
  static std::vector<std::string_view> SplitFields(std::string_view line);
};
SW_FIELDS(FilesContainerSetup::FileElement, filesType, file)
SW_FIELDS(FilesContainerSetup, headerLinesCount, localizedKeyIndex, (filesCollection, sw::fields::Required))
