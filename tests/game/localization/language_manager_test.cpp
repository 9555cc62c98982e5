/*
 * Spawns a LanguageManager over small CSV files and checks what its callers get: trimmed texts
 * with their written escapes resolved, fallbacks for misses, and the language chosen at start. On
 * being enabled the manager picks its language and loads the files of the setup, so files, saved
 * language and launch language have to be in place before Spawn. SetLanguage loads the files
 * again, saves the choice and then raises OnLanguageChange. The static lookups are tested both
 * with and without a manager, since they have to answer before one exists.
 */
#include "game/localization/language_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/game/localization/localization_support.h"

namespace loc_test {
namespace {

const char* const kRows =
    "PLAY;GRAJ;PLAY;SPIELEN;JOUER\n"
    "HELLO;Cześć;Hello;Hallo;Salut\n"
    "TWO_LINES;Linia 1\\nLinia 2;Line 1\\nLine 2;Zeile 1\\nZeile 2;Ligne 1\\nLigne 2\n"
    "COMMA;Tak\\u002C szefie;Yes\\u002C boss;Ja\\u002C Chef;Oui\\u002C chef\n"
    "SHORT;Tylko polski;Only English\n"
    "SPACED;  dużo miejsca  ;\t lots of room \t;  viel Platz  ;  beaucoup  \n";

// `key` is passed just as a caller would write it, padding included, and `expected` is the text
// after fallback, trimming and escapes.
struct LookupCase {
  const char* name;
  const char* key;
  Language language;
  const char* expected;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class TextLookupTest : public LocalizationTest, public ::testing::WithParamInterface<LookupCase> {};

// Each case gets a fresh fixture with nothing saved, so the language given to Spawn is the one in
// use.
TEST_P(TextLookupTest, GivesTheShownTextOfTheKey) {
  const LookupCase& c = GetParam();
  WriteTexts(kRows);
  LanguageManager* manager = Spawn(c.language);
  EXPECT_EQ(manager->GetTextByKey(c.key), c.expected);
}

// SHORT has columns 0 to 2, so German (3) and French (4) both fall back to column 1, the Polish
// text, and not to the nearest column, English. Trimming takes tabs as well as spaces, on the key
// and on the text.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextLookupTest,
    ::testing::Values(LookupCase{"PlayInGerman", "PLAY", Language::DE, "SPIELEN"},
                      LookupCase{"PlayInFrench", "PLAY", Language::FR, "JOUER"},
                      LookupCase{"ThreeFieldsReadForGermanGivePolish", "SHORT", Language::DE, "Tylko polski"},
                      LookupCase{"ThreeFieldsReadForFrenchGivePolish", "SHORT", Language::FR, "Tylko polski"},
                      LookupCase{"ThreeFieldsReadForEnglish", "SHORT", Language::EN, "Only English"},
                      LookupCase{"WrittenLineBreakIsABreak", "TWO_LINES", Language::EN, "Line 1\nLine 2"},
                      LookupCase{"WrittenCommaIsAComma", "COMMA", Language::FR, "Oui, chef"},
                      LookupCase{"KeyWithSpacesFindsTheBareKey", "  HELLO \t", Language::DE, "Hallo"},
                      LookupCase{"TextIsTrimmed", "SPACED", Language::EN, "lots of room"}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// The "\r" clings to the last field of a row, so it matters for French in a full row and for
// English in SHORT; both must come out without it. LAST has no line end at all and must read the
// same way. German in SHORT takes the Polish field from the middle of the row.
TEST_F(LocalizationTest, WindowsLineEndsStillGiveCleanKeysAndTexts) {
  WriteAsset("Localization/Texts.csv",
             "KEY;PL;EN;DE;FR\r\nPLAY;GRAJ;PLAY;SPIELEN;JOUER\r\nSHORT;Tylko polski;Only English\r\nLAST;a;b;c;d");
  WriteSetup(R"({"filesType": 0, "file": "Localization/Texts"})");
  LanguageManager* manager = Spawn(Language::FR);
  EXPECT_EQ(manager->GetTextByKey("PLAY"), "JOUER");
  EXPECT_EQ(manager->GetTextByKey("LAST"), "d");
  manager->SetLanguage(Language::EN);
  EXPECT_EQ(manager->GetTextByKey("SHORT"), "Only English");
  manager->SetLanguage(Language::DE);
  EXPECT_EQ(manager->GetTextByKey("SHORT"), "Tylko polski");
}

// Three files carry the key DUP. The reading order is A, B, S: the type decides first, then the
// place in the setup, and a lookup stops at the first row, "from A".
TEST_F(LocalizationTest, FirstRowOfAKeyWinsTextsBeforeSinglesEarlierFilesFirst) {
  WriteAsset("Localization/A.csv", "KEY;PL;EN\nDUP;z A;from A\nDUP;z A2;from A again\n");
  WriteAsset("Localization/S.csv", "KEY;PL;EN\nDUP;z S;from singles\nONLY_SINGLE;tylko S;singles only\n");
  WriteAsset("Localization/B.csv", "KEY;PL;EN\nDUP;z B;from B\nONLY_B;tylko B;B only\n");
  // The SINGLES file is listed first: still read after every TEXTS file.
  WriteSetup(R"({"filesType": 2, "file": "Localization/S"}, {"filesType": 0, "file": "Localization/A"},
                {"filesType": 0, "file": "Localization/B"})");
  LanguageManager* manager = Spawn(Language::EN);
  EXPECT_EQ(manager->GetTextByKey("DUP"), "from A");
  EXPECT_EQ(manager->GetTextByKey("ONLY_B"), "B only");
  EXPECT_EQ(manager->GetTextByKey("ONLY_SINGLE"), "singles only");
  // The three files give nine rows, counting the empty last line of each, but only four different
  // keys. Seven or more therefore shows that repeated keys stay in the collection, and it also
  // guards the two reads below.
  ASSERT_GE(manager->TextCollection().size(), 7u);
  EXPECT_EQ(manager->TextCollection()[0].second, "from A");
  EXPECT_EQ(manager->TextCollection().back().first, "");  // the empty last line of the SINGLES file
}

TEST_F(LocalizationTest, MissGivesBackTheKeyWithARedLineAndABlankKeyGivesNothing) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn();
  sw::ScopedLogCapture log;
  // The key comes back exactly as given, spaces included, while the log line names the trimmed key
  // that was looked up.
  EXPECT_EQ(manager->GetTextByKey(" NOPE "), " NOPE ");
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_EQ(log.sink().entries[0].text, "<color=#FF0000>Brak zdefionowanej wartosci textu dla klucza: [NOPE]!</color>");
  log.sink().Clear();
  // A key that is blank after trimming counts as no request: it gives an empty text and no log
  // line.
  EXPECT_EQ(manager->GetTextByKey("  "), "");
  EXPECT_EQ(manager->GetTextByKey(""), "");
  EXPECT_TRUE(log.sink().entries.empty());
}

// The preference file beats the language set on the template. It is written before Spawn because
// the manager reads it while being enabled.
TEST_F(LocalizationTest, SavedLanguageIsUsedFromTheFirstFrame) {
  WriteTexts(kRows);
  SaveLanguageAsLastRun("EN");
  LanguageManager* manager = Spawn(Language::PL);  // the template says Polish
  EXPECT_EQ(manager->CurrentLanguage(), Language::EN);
  EXPECT_EQ(manager->GetTextByKey("HELLO"), "Hello");
  // Runs one frame to show that nothing puts the template's language back later.
  Step();
  EXPECT_EQ(manager->GetTextByKey("HELLO"), "Hello");
}

// A saved name has to match exactly: lower case, a leading space or a longer word is refused with
// a log line, and the template's language stays in use.
TEST_F(LocalizationTest, SavedValueThatNamesNoLanguageIsIgnored) {
  WriteTexts(kRows);
  for (const char* saved : {"en", "2", " EN", "ENGLISH", ""}) {
    SaveLanguageAsLastRun(saved);
    sw::ScopedLogCapture log;
    LanguageManager* manager = Spawn(Language::DE);
    EXPECT_EQ(manager->CurrentLanguage(), Language::DE) << "saved '" << saved << "'";
    EXPECT_TRUE(log.Contains("is none of PL, EN, DE, FR")) << "saved '" << saved << "'";
    // Destroy takes effect at the flush, so both calls are needed before the next round spawns its
    // own manager.
    sw::Destroy(manager->gameObject());
    FlushDestroys();
  }
  // Set in the store the manager already uses, so no save is needed for Spawn to see it. A number
  // under the key must be ignored just like an unknown name.
  prefs_->SetInt(LanguageManager::LANGUAGE_KEY, 2);  // a number, not a name
  EXPECT_EQ(Spawn(Language::FR)->CurrentLanguage(), Language::FR);
}

TEST_F(LocalizationTest, SetLanguageSwitchesSavesAtOnceAndRaisesOneChange) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn();
  EXPECT_EQ(SavedLanguage(), "<none>");  // nothing saved until a choice is made
  int changes = 0;
  std::string seenDuringChange;
  // The connection is declared after the two locals its handler writes to, so it goes out of scope
  // before them.
  sw::ScopedConnection c = manager->OnLanguageChange.Subscribe([&] {
    ++changes;
    seenDuringChange = manager->GetTextByKey("HELLO");
  });
  manager->SetLanguage(Language::FR);
  EXPECT_EQ(changes, 1);
  // The handler looked up the text during the event and already got French, so the texts have to
  // be loaded before the event is raised. Listeners such as labels depend on that order.
  EXPECT_EQ(seenDuringChange, "Salut");
  // SavedLanguage() opens the file with a new Preferences object, so a value held only in memory
  // would not show up here.
  EXPECT_EQ(SavedLanguage(), "FR");  // already in the file, as a crash right now would leave it
}

// Three languages compete: the template says Polish, the file English, the launch flag German. The
// flag wins, and the file still says EN afterwards.
TEST_F(LocalizationTest, LaunchLanguageWinsForTheRunAndIsNotSaved) {
  WriteTexts(kRows);
  SaveLanguageAsLastRun("EN");
  LanguageManager::SetLaunchLanguage(Language::DE);
  LanguageManager* manager = Spawn();
  EXPECT_EQ(manager->CurrentLanguage(), Language::DE);
  EXPECT_EQ(manager->GetTextByKey("HELLO"), "Hallo");
  EXPECT_EQ(SavedLanguage(), "EN");
  sw::Destroy(manager->gameObject());
  FlushDestroys();
  // The launch language is static and outlives the destroyed manager, so it has to be cleared by
  // hand to stand for a new run.
  LanguageManager::SetLaunchLanguage(std::nullopt);  // the next run, without the flag
  EXPECT_EQ(Spawn()->CurrentLanguage(), Language::EN);
}

TEST_F(LocalizationTest, MissingSetupLogsTheErrorAndKeepsTheTextsItHad) {
  WriteTexts(kRows);
  LanguageManager* manager = Spawn();
  std::filesystem::remove(assets_.path() / "Settings/FilesContainerSetup.json");
  // Removing the file goes around WriteAsset, which normally clears the cache. Without this call
  // the setup could still be served from memory and the load would not fail.
  sw::Resources::ClearCache();
  sw::ScopedLogCapture log;
  manager->SetLanguage(Language::EN);
  EXPECT_TRUE(log.Contains("Settings/FilesContainerSetup"));  // the loader names the file
  EXPECT_TRUE(log.Contains("Blad odswiezenia kolekcji plikow dla jezyka EN"));
  // The load for English failed, so the Polish texts from the start are kept instead of being
  // emptied.
  EXPECT_EQ(manager->GetTextByKey("HELLO"), "Cześć");
}

// No asset is written, so the first load already fails. The manager must still answer: a lookup
// gives back its key, and the key column is 0.
TEST_F(LocalizationTest, MissingSetupAtStartGivesNoTextsButNoCrash) {
  sw::ScopedLogCapture log;
  LanguageManager* manager = Spawn();
  EXPECT_TRUE(log.Contains("Blad odswiezenia kolekcji plikow dla jezyka PL"));
  EXPECT_TRUE(manager->TextCollection().empty());
  EXPECT_EQ(manager->GetTextByKey("PLAY"), "PLAY");
  EXPECT_EQ(manager->LocalizedKeyIndex(), 0);
}

// "abc" is no number and is filed under 0, " 42 " is read despite its spaces, and the second row
// with ID 1 is ignored. Notes get their escapes resolved just as texts do.
TEST_F(LocalizationTest, NotesByIdNonNumberIdIsZeroFirstRowOfAnIdWins) {
  WriteAsset("Localization/Notes.csv",
             "ID;PL;EN;DE;FR\n"
             "1;Notatka\\nraz;Note\\none;Notiz;Note\n"
             "abc;Zero;Zero\\u002C in English;Null;Zéro\n"
             "1;powtórka;repeat;noch mal;encore\n"
             " 42 ;Czterdzieści dwa;Forty-two;Zweiundvierzig;Quarante-deux\n");
  WriteSetup(R"({"filesType": 3, "file": "Localization/Notes"})");
  LanguageManager* manager = Spawn(Language::EN);
  EXPECT_EQ(manager->GetNoteById(1), "Note\none");
  EXPECT_EQ(manager->GetNoteById(0), "Zero, in English");
  EXPECT_EQ(manager->GetNoteById(42), "Forty-two");
  // Opened after Spawn, so that the reports about the faulty IDs in the file are not in it.
  sw::ScopedLogCapture log;
  // A negative ID is answered with an empty note and no log line, while an unused ID such as 7
  // gives the same empty note but is logged.
  EXPECT_EQ(manager->GetNoteById(-1), "");
  EXPECT_TRUE(log.sink().entries.empty());
  EXPECT_EQ(manager->GetNoteById(7), "");
  EXPECT_TRUE(log.Contains("Brak zdefionowanej wartosci textu dla klucza o id: [7]!"));
  EXPECT_TRUE(manager->TextCollection().empty());  // notes are not texts
}

// TEXTS and DESCRIPTIONS do not see each other's keys: each lookup misses the other's key and
// gives it back. The two misses are worded differently in the log, "textu" for texts and "opisu"
// for descriptions.
TEST_F(LocalizationTest, DescriptionsAreTheirOwnCollection) {
  WriteAsset("Localization/Texts.csv", "KEY;PL;EN\nPLAY;GRAJ;PLAY\n");
  WriteAsset("Localization/Desc.csv", "KEY;PL;EN\nABOUT;O grze\\u002C krótko;About the game\\nin short\n");
  WriteSetup(R"({"filesType": 0, "file": "Localization/Texts"}, {"filesType": 1, "file": "Localization/Desc"})");
  LanguageManager* manager = Spawn(Language::PL);
  EXPECT_EQ(manager->GetDescriptionByKey(" ABOUT"), "O grze, krótko");
  manager->SetLanguage(Language::EN);
  EXPECT_EQ(manager->GetDescriptionByKey("ABOUT"), "About the game\nin short");
  sw::ScopedLogCapture log;
  EXPECT_EQ(manager->GetTextByKey("ABOUT"), "ABOUT");
  EXPECT_EQ(manager->GetDescriptionByKey("PLAY"), "PLAY");
  EXPECT_TRUE(log.Contains("Brak zdefionowanej wartosci opisu dla klucza: [PLAY]!"));
}

// The tag may stand anywhere in the key, and the matches come back in file order.
TEST_F(LocalizationTest, KeysByTagAndRandomKeysByPrefixWithoutSuffix) {
  WriteTexts("SKIN_NAME_1;a;a\nSKIN_NAME_2;b;b\nSKIN_NAME_2_LOCKED;c;c\nOTHER;d;d\n");
  LanguageManager* manager = Spawn();
  EXPECT_EQ(manager->GetAllKeyWithTag("NAME_"),
            (std::vector<std::string>{"SKIN_NAME_1", "SKIN_NAME_2", "SKIN_NAME_2_LOCKED"}));
  EXPECT_FALSE(manager->GetRandomKeyWithTag("MISSING").has_value());
  // No key ends in "SKIN", yet nothing is left to draw: the suffix, like the prefix, is matched
  // anywhere in the key, so it rules out each key the prefix lets in.
  EXPECT_FALSE(manager->GetRandomKeyWithPrefixWithoutSuffix("SKIN", "SKIN").has_value());
  std::set<std::string> drawn;
  // Enough draws to see both keys. If each is equally likely, 40 draws miss one of them about once
  // in 550 billion runs.
  for (int i = 0; i < 40; ++i) {
    std::optional<std::string> key = manager->GetRandomKeyWithPrefixWithoutSuffix("NAME", "LOCKED");
    ASSERT_TRUE(key.has_value());
    drawn.insert(*key);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"SKIN_NAME_1", "SKIN_NAME_2"}));  // "NAME" matched inside the key
  std::optional<std::string> tagged = manager->GetRandomKeyWithTag("OTHER");
  ASSERT_TRUE(tagged.has_value());
  EXPECT_EQ(*tagged, "OTHER");
}

// Unlike GetTextByKey, a miss here gives the caller's fallback and not the key.
TEST_F(LocalizationTest, TextOrFallsBackWithoutManagerOrText) {
  WriteTexts(kRows);
  EXPECT_EQ(LanguageManager::TextOr("HELLO", "Hi"), "Hi");
  Spawn(Language::DE);
  EXPECT_EQ(LanguageManager::TextOr("HELLO", "Hi"), "Hallo");
  EXPECT_EQ(LanguageManager::TextOr("NOPE", "Fallback"), "Fallback");
}

// The English column of Texts.csv is the one English source: what a screen
// shows before (or without) a manager, and where a language lacks a key.
TEST_F(LocalizationTest, TextOrEnglishFallsBackToTheEnglishColumnOfTheTextsFile) {
  // BLANK_EN has two spaces as its English text, which trim down to nothing.
  WriteTexts(std::string(kRows) + "BLANK_EN;Tylko;  ;Nur;Seul\n" + "MISSING_DE;Brak;Not in German\n");
  EXPECT_EQ(LanguageManager::TextOrEnglish("HELLO"), "Hello") << "no manager yet";
  EXPECT_EQ(LanguageManager::FindEnglishText(" COMMA "), "Yes, boss") << "trimmed key, the comma turned back";
  EXPECT_EQ(LanguageManager::FindEnglishText("TWO_LINES"), "Line 1\nLine 2");
  EXPECT_EQ(LanguageManager::FindEnglishText("SPACED"), "lots of room");
  EXPECT_EQ(LanguageManager::FindEnglishText("BLANK_EN"), std::nullopt) << "a blank English text is none";
  EXPECT_EQ(LanguageManager::FindEnglishText("NOPE"), std::nullopt);
  // For a key without an English text EnglishText gives the key itself, where FindEnglishText
  // gives nullopt and leaves the choice to the caller.
  EXPECT_EQ(LanguageManager::EnglishText("NOPE"), "NOPE");

  Spawn(Language::DE);
  EXPECT_EQ(LanguageManager::TextOrEnglish("HELLO"), "Hallo") << "the current language first";
  EXPECT_EQ(LanguageManager::TextOrEnglish("NOPE"), "NOPE");

  // Another file (a new root, a cleared cache): the English follows it.
  WriteTexts("HELLO;Witaj;Howdy;Servus;Coucou\n");
  // The new file must replace the English read before, not add to it: HELLO changes to "Howdy",
  // and PLAY, which only the old file had, is gone. The German manager still running makes no
  // difference to this lookup.
  EXPECT_EQ(LanguageManager::FindEnglishText("HELLO"), "Howdy");
  EXPECT_EQ(LanguageManager::FindEnglishText("PLAY"), std::nullopt);
}

}  // namespace
}  // namespace loc_test
