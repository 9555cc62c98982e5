/*
 * Writes small CSV files and JSON setups into a test's own assets folder, then checks what
 * FilesContainerSetup makes of them: split fields, key and text rows per language, the notes map,
 * and the log lines about faulty rows. The assets have to be in place before Instance() is asked,
 * and each write clears the resource cache so that the next Instance() sees the new content. Two
 * tables of cases cover the column fallback and the setups that must be refused. The rows come
 * back raw, so a carriage return at the end of a line is still there.
 */
#include "game/localization/files_container_setup.h"

#include <gtest/gtest.h>

#include "tests/game/localization/localization_support.h"

namespace loc_test {
namespace {

using FileType = FilesContainerSetup::FileType;
using Pairs = std::vector<FilesContainerSetup::TextPair>;

// One line of a text file and one column to read from it: 0 is the key, 1 to 4 are Polish,
// English, German and French. The name ends up in the test's name, where gtest wants it unique and
// without spaces.
struct FieldCase {
  const char* name;
  const char* line;
  int index;
  const char* expected;
};
// gtest finds this overload through the argument's namespace and prints the case name on failure
// instead of the bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class SafeFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SafeFieldTest, ReadsTheFieldOrFallsBackToColumnOne) {
  const FieldCase& c = GetParam();
  // The fields are views into the line, not copies, so the line has to outlive them; here it is a
  // string literal.
  std::vector<std::string_view> fields = FilesContainerSetup::SplitFields(c.line);
  EXPECT_EQ(FilesContainerSetup::GetSafeTextLineFieldAt(fields, c.index), c.expected);
}

// A column past the end falls back to column 1: "K;pl;en" has columns 0 to 2, so asking for 3
// gives "pl". A column that exists but is empty is not missing, so "K;pl;;de" at 2 stays "". A
// line without ';' has no columns to offer, not even a key at 0.
INSTANTIATE_TEST_SUITE_P(Lines, SafeFieldTest,
                         ::testing::Values(FieldCase{"KeyOfAFullRow", "K;pl;en;de;fr", 0, "K"},
                                           FieldCase{"FrenchOfAFullRow", "K;pl;en;de;fr", 4, "fr"},
                                           FieldCase{"GermanOfThreeFieldsIsPolish", "K;pl;en", 3, "pl"},
                                           FieldCase{"EnglishOfTwoFieldsIsPolish", "K;pl", 2, "pl"},
                                           FieldCase{"EmptyFieldStaysEmpty", "K;pl;;de", 2, ""},
                                           FieldCase{"NoSeparatorGivesNothing", "JUST A KEY", 1, ""},
                                           FieldCase{"NoSeparatorHasNoKeyEither", "JUST A KEY", 0, ""},
                                           FieldCase{"EmptyLineGivesNothing", "", 1, ""}),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// A.csv ends in a line break, so after its header it gives ONE, TWO and an empty row; B.csv does
// not, so it gives just THREE. That makes the 4 records of the log line, while its 3 matches the
// files listed in the setup, NOTES included. TWO has no German column and shows the Polish "dwa".
TEST_F(LocalizationTest, RowsOfEveryFileAfterTheHeaderIncludingTheEmptyLastLine) {
  WriteAsset("Localization/A.csv", "KEY;PL;EN;DE;FR\nONE;jeden;one;eins;un\nTWO;dwa;two\n");
  WriteAsset("Localization/B.csv", "KEY;PL;EN;DE;FR\nTHREE;trzy;three;drei;trois");
  WriteSetup(R"({"filesType": 0, "file": "Localization/A"}, {"filesType": 3, "file": "Localization/N"},
                {"filesType": 0, "file": "Localization/B"})");
  WriteAsset("Localization/N.csv", "ID;PL\n");
  const FilesContainerSetup* setup = FilesContainerSetup::Instance();
  ASSERT_NE(setup, nullptr);
  sw::ScopedLogCapture log;
  std::optional<Pairs> de = setup->GetTextFilesContentForLanguageAndType(Language::DE, FileType::TEXTS);
  ASSERT_TRUE(de.has_value());
  EXPECT_EQ(*de, (Pairs{{"ONE", "eins"}, {"TWO", "dwa"}, {"", ""}, {"THREE", "drei"}}));
  EXPECT_TRUE(log.Contains("TEXTS wczytane w ilosci plikow 3, zebrano 4 rekordow."));
  EXPECT_EQ(setup->GetAllKeysByType(FileType::TEXTS), (std::vector<std::string>{"ONE", "TWO", "", "THREE"}));
  EXPECT_EQ(setup->GetFilesOfType(FileType::NOTES).size(), 1u);
  // A type that no file of the setup has gives an empty list, not an error.
  EXPECT_TRUE(setup->GetFilesOfType(FileType::DESCRIPTIONS).empty());
}

// Lines are cut at "\n" alone, so "\r" stays on whatever field comes last. "HELLO;Cześć\r" has no
// English column, and the fallback to Polish then picks up the "\r" as well. Removing it is left
// to the code that shows the text.
TEST_F(LocalizationTest, WindowsLineEndsLeaveTheCarriageReturnOnTheLastFieldOnly) {
  WriteAsset("Localization/T.csv", "KEY;PL;EN\r\nPLAY;GRAJ;PLAY\r\nHELLO;Cześć\r\n");
  WriteSetup(R"({"filesType": 0, "file": "Localization/T"})");
  const FilesContainerSetup* setup = FilesContainerSetup::Instance();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(*setup->GetTextFilesContentForLanguageAndType(Language::EN, FileType::TEXTS),
            (Pairs{{"PLAY", "PLAY\r"}, {"HELLO", "Cześć\r"}, {"", ""}}));
}

TEST_F(LocalizationTest, HeaderCountSkipsThatManyLinesAndASpreadsheetMarkIsNoKey) {
  // The three leading bytes are the UTF-8 byte order mark. With no header line to swallow them
  // they stand right before the first key, which must still read as "PLAY". The last hex escape
  // ends at the P, since P is no hex digit.
  WriteAsset("Localization/T.csv", "\xEF\xBB\xBFPLAY;GRAJ;PLAY\nHELLO;Cześć;Hello");
  WriteSetup(R"({"filesType": 0, "file": "Localization/T"})", 0);
  const FilesContainerSetup* setup = FilesContainerSetup::Instance();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->GetAllKeysByType(FileType::TEXTS), (std::vector<std::string>{"PLAY", "HELLO"}));
  // A header count of 2 uses up both lines of the file, which gives an empty list. Instance() is
  // asked again because the object read before still stems from the setup with a count of 0.
  WriteSetup(R"({"filesType": 0, "file": "Localization/T"})", 2);
  EXPECT_EQ(FilesContainerSetup::Instance()->GetAllKeysByType(FileType::TEXTS), (std::vector<std::string>{}));
}

TEST_F(LocalizationTest, NotesReadTheIdAsANumberAndKeepTheFirstRowOfAnId) {
  WriteAsset("Localization/N.csv", "ID;PL;EN\n5;pięć;five\nfive;nie liczba;not a number\n5;znowu;again\n");
  WriteSetup(R"({"filesType": 3, "file": "Localization/N"})");
  sw::ScopedLogCapture log;
  std::map<int, std::string> notes = FilesContainerSetup::Instance()->GetNotesForLanguage(Language::EN);
  EXPECT_EQ(notes, (std::map<int, std::string>{{0, "not a number"}, {5, "five"}}));
  EXPECT_TRUE(log.Contains("note IDs that are not whole numbers (stored under ID 0): lines 3 ('five')"));
  EXPECT_TRUE(log.Contains("note IDs given again (the first row keeps the ID): lines 4 (5)"));
}

// A whole setup file with one thing wrong in it. The error has to contain `named`, so that its
// reader knows which field to mend.
struct DamageCase {
  const char* name;
  const char* json;
  const char* named;  // what the error line names
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test next to the one LocalizationTest already has.
class SetupDamageTest : public LocalizationTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SetupDamageTest, SetupThatCannotWorkIsRefusedWithOneClearLine) {
  // Written directly, because WriteSetup would wrap the list in a well-formed setup and hide the
  // damage.
  WriteAsset("Settings/FilesContainerSetup.json", GetParam().json);
  sw::ScopedLogCapture log;
  EXPECT_EQ(FilesContainerSetup::Instance(), nullptr);
  // A refusal costs exactly one log line. The check is an ASSERT because the lines below read
  // entries[0].
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_EQ(log.sink().entries[0].level, sw::LogLevel::Error);
  EXPECT_NE(log.sink().entries[0].text.find("Settings/FilesContainerSetup"), std::string::npos);
  EXPECT_NE(log.sink().entries[0].text.find(GetParam().named), std::string::npos) << log.sink().entries[0].text;
}

// Most cases carry an empty or complete filesCollection so that the named field is the one fault
// left. Text that is not JSON has no field to blame, so there the name of the setup is enough.
INSTANTIATE_TEST_SUITE_P(
    Setups, SetupDamageTest,
    ::testing::Values(
        DamageCase{"KeyColumnNotFirst", R"({"localizedKeyIndex": 1, "filesCollection": []})", "localizedKeyIndex"},
        DamageCase{"NoFileList", R"({"headerLinesCount": 1})", "filesCollection"},
        DamageCase{"NegativeHeader", R"({"headerLinesCount": -1, "filesCollection": []})", "headerLinesCount"},
        DamageCase{"UnknownFileType", R"({"filesCollection": [{"filesType": 7, "file": "A"}]})", "filesType"},
        DamageCase{"FileWithoutPath", R"({"filesCollection": [{"filesType": 0}]})", ".file is empty"},
        DamageCase{"NotJson", "filesCollection: [", "FilesContainerSetup"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A file that cannot be found costs its own texts and nothing else: A.csv, listed after it, still
// gives "PLAY" and its empty last row.
TEST_F(LocalizationTest, MissingTextFileIsReportedOnceAndTheOthersStillLoad) {
  WriteAsset("Localization/A.csv", "KEY;PL\nPLAY;GRAJ\n");
  WriteSetup(R"({"filesType": 0, "file": "Localization/Gone"}, {"filesType": 0, "file": "Localization/A"})");
  const FilesContainerSetup* setup = FilesContainerSetup::Instance();
  sw::ScopedLogCapture log;
  EXPECT_EQ(setup->GetAllKeysByType(FileType::TEXTS), (std::vector<std::string>{"PLAY", ""}));
  // Reads the same files a second time; the count of 1 below shows that this adds no second error.
  setup->GetAllKeysByType(FileType::TEXTS);
  int named = 0;
  for (const sw::LogEntry& e : log.sink().entries)
    if (e.text.find("the TEXTS file 'Localization/Gone.csv'") != std::string::npos) {
      ++named;
      EXPECT_EQ(e.level, sw::LogLevel::Error);
      EXPECT_NE(e.text.find("its texts are missing"), std::string::npos);
    }
  EXPECT_EQ(named, 1);
}

TEST_F(LocalizationTest, TranslatorMistakesAreReportedWithTheirLines) {
  WriteAsset("Localization/Bad.csv",
             "KEY;PL;EN;DE;FR\n"
             "GOOD;a;b;c;d\n"
             "NO SEPARATOR, A COMMA INSTEAD\n"
             " SPACED ;a;b;c;d\n"
             "SHORT;a;b\n"
             "GOOD;again;b;c;d\n"
             "BYTES;\xC3\x28;b;c;d\n"
             "\n");
  WriteSetup(R"({"filesType": 0, "file": "Localization/Bad"})");
  sw::ScopedLogCapture log;
  FilesContainerSetup::Instance()->GetAllKeysByType(FileType::TEXTS);
  EXPECT_TRUE(
      log.Contains("Localization file Localization/Bad.csv: rows without ';' (their key gets no text): lines 3"));
  EXPECT_TRUE(log.Contains(
      "keys with spaces around them (a lookup trims its key, so it never finds them): lines 4 (' SPACED ')"));
  EXPECT_TRUE(log.Contains(
      "rows without a column for every language (the missing ones show the Polish text): lines 5 (SHORT)"));
  EXPECT_TRUE(log.Contains("keys given again (the first row wins): lines 6 (GOOD)"));
  EXPECT_TRUE(log.Contains("bytes that are not UTF-8 (shown as replacement characters): lines 7"));
  // GetAllKeysByType does not log the summary of files and records that
  // GetTextFilesContentForLanguageAndType does, so the five entries are the reports alone.
  EXPECT_EQ(log.sink().entries.size(), 5u);  // one line per kind; the blank lines are no mistake
  log.sink().Clear();
  FilesContainerSetup::Instance()->GetAllKeysByType(FileType::TEXTS);
  EXPECT_TRUE(log.sink().entries.empty());  // said once per file
}

}  // namespace
}  // namespace loc_test
