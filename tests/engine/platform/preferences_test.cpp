/*
 * Checks a typed key-value store kept in one JSON file: what it answers in memory, what survives a
 * save, and how it treats a file it cannot parse, read or write. The tests change a Preferences
 * object, call Save, then open a second object on the same path to see what reached the disk.
 * Reading is put off until the first use, so tests of bad files start the log capture before that
 * use. A file that was read but is damaged gets moved aside and replaced, while one that could not
 * be read is left alone.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // Has to stay above file, whose initialiser uses it: members are built in the order they are
  // declared.
  TempFolder temp;
  std::filesystem::path file = temp / "preferences.json";
};

TEST_F(PreferencesTest, TypedValuesAndDefaults) {
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  prefs.SetInt("count", 3);
  prefs.SetFloat("volume", 0.1f);
  prefs.SetString("LANGUAGE_SAVE", "PL");
  EXPECT_EQ(prefs.GetInt("count"), 3);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
  EXPECT_EQ(prefs.GetString("LANGUAGE_SAVE"), "PL");
  // A key holds one type; asking for another gives the default.
  EXPECT_EQ(prefs.GetInt("LANGUAGE_SAVE", -1), -1);
  EXPECT_EQ(prefs.GetString("count", "none"), "none");
  // Not even an int is converted to a float: count holds 3, yet the answer is the default 2.5.
  EXPECT_EQ(prefs.GetFloat("count", 2.5f), 2.5f);
  // Setting a key under another type replaces both the value and its type.
  prefs.SetString("count", "now text");
  EXPECT_EQ(prefs.GetString("count"), "now text");

  prefs.DeleteKey("count");
  EXPECT_FALSE(prefs.HasKey("count"));
  EXPECT_TRUE(prefs.HasKey("volume"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("volume"));
}

TEST_F(PreferencesTest, SavedValuesSurviveARestart) {
  {
    Preferences prefs(file);
    prefs.SetInt("whole", 2);  // must come back as an int, not a float
    // A float without a fraction must still be marked as one in the file. If it came back as an
    // int, GetFloat would give the default -1 below.
    prefs.SetFloat("round", 2.0f);
    // Compared exactly after the reload, so the file needs enough digits to rebuild the same
    // float.
    prefs.SetFloat("tiny", 1e-7f);
    // The lowest int has no positive counterpart, so reading its digits as an int and then
    // negating would overflow.
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetString("text", "Zażółć; \"quoted\"\n");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(file);
  EXPECT_EQ(again.GetInt("whole"), 2);
  EXPECT_EQ(again.GetFloat("round", -1.0f), 2.0f);
  EXPECT_EQ(again.GetFloat("tiny"), 1e-7f);
  EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(again.GetString("text"), "Zażółć; \"quoted\"\n");
}

TEST_F(PreferencesTest, LoadsLazilyAndSavesOnlyChanges) {
  Preferences prefs(file);
  WriteText(file, R"({"LANGUAGE_SAVE": "DE"})");  // written after construction, before first use
  EXPECT_EQ(prefs.GetString("LANGUAGE_SAVE"), "DE");

  // With the loaded file gone, a write of any kind would show up as the file coming back.
  std::filesystem::remove(file);
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved without a change";
  prefs.SetString("LANGUAGE_SAVE", "DE");  // same value: still no change
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The files beside `file` whose name starts with "preferences.json.unreadable-".
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  // Searching backwards from position 0 can only match at the start of the name, which makes this
  // a prefix test.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind("preferences.json.unreadable-", 0) == 0) out.push_back(e.path());
  return out;
}

TEST_F(PreferencesTest, MalformedFileIsKeptAsideWithOneLineAndStartsEmpty) {
  // Damage takes several forms here: an object cut off halfway, valid JSON whose top level is a
  // list, and bytes that are not UTF-8.
  const char* contents[] = {"{\"a\": 1,", "[1, 2]", "\xff\xfe garbage", ""};
  for (const char* text : contents) {
    SCOPED_TRACE(text);
    WriteText(file, text);
    ScopedLogCapture log;
    Preferences prefs(file);
    // This first use triggers the load, and with it the move aside and the log entry checked next.
    EXPECT_FALSE(prefs.HasKey("a"));
    ASSERT_EQ(log.sink().entries.size(), 1u);
    EXPECT_EQ(log.sink().entries[0].level, LogLevel::Error);
    EXPECT_NE(log.sink().entries[0].text.find(file.string()), std::string::npos);
    const std::vector<std::filesystem::path> aside = KeptAside(temp.path());
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept";
    EXPECT_EQ(ReadText(aside[0]), text);
    EXPECT_NE(log.sink().entries[0].text.find(aside[0].string()), std::string::npos) << "the line says where";

    prefs.SetInt("a", 1);  // the next save writes a good file in its place
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).GetInt("a"), 1);
    // The next pass expects exactly one kept file, so this one has to go.
    std::filesystem::remove(aside[0]);
  }
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    // make puts the obstacle in place before the first read, and undo takes it away before the
    // file is looked at again.
    std::function<void()> make, undo;
  };
  const Case cases[] = {
      {"no permission",
       [&] {
         WriteText(file, R"({"LANGUAGE_SAVE": "DE"})");
         SetReadFaultForTests(EACCES);
       },
       [] { SetReadFaultForTests(0); }},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    ScopedLogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetString("LANGUAGE_SAVE", "none"), "none");
    prefs.SetString("LANGUAGE_SAVE", "EN");
    // A changed value is waiting, so the refusal comes from the earlier failed read and not from
    // having nothing to save.
    EXPECT_FALSE(prefs.Save()) << "nothing saved over it";
    // Must come before the read back below, which would otherwise hit the same read fault.
    c.undo();
    ASSERT_EQ(log.sink().entries.size(), 1u) << "one line, at the start";
    EXPECT_NE(log.sink().entries[0].text.find("left as it is"), std::string::npos);
    EXPECT_TRUE(KeptAside(temp.path()).empty());
    // Only the first case has a regular file with old contents to compare; the pipe has none.
    if (std::filesystem::is_regular_file(file)) EXPECT_EQ(Preferences(file).GetString("LANGUAGE_SAVE"), "DE");
    std::filesystem::remove(file);
  }
}

TEST_F(PreferencesTest, KeysOfUnknownTypesAreSkipped) {
  WriteText(file, R"({"good": 5, "list": [1], "flag": true, "gone": null})");
  ScopedLogCapture log;
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("good"), 5);
  EXPECT_FALSE(prefs.HasKey("list"));
  // Three keys are skipped (list, flag and gone), but they share one log entry.
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_NE(log.sink().entries[0].text.find("'flag'"), std::string::npos);
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndRetried) {
  // A plain file stands where the folder should be, so the save cannot create its file underneath.
  WriteText(temp / "blocker", "x");
  Preferences prefs(temp / "blocker/preferences.json");
  prefs.SetInt("a", 1);
  ScopedLogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.sink().entries.size(), 1u);
  // Now there is no folder at all, so the retry has to create it as well as still remember the
  // change.
  std::filesystem::remove(temp / "blocker");
  EXPECT_TRUE(prefs.Save()) << "change forgotten after a failed save";
  EXPECT_EQ(Preferences(temp / "blocker/preferences.json").GetInt("a"), 1);
}

}  // namespace
}  // namespace sw::test
