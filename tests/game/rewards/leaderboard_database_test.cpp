// The leaderboard's records asset: the shipped file, and clear errors for a
// missing or broken one.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/rewards/leaderboard_database.h"
#include "game/rewards/score_record.h"
#include "tests/support/temp_folder.h"

namespace {

// An absolute path set at build time, so the shipped assets are found from any working directory.
const std::filesystem::path kAssets = std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets";

class LeaderboardDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { sw::Resources::SetRoot(kAssets); }
  // The tests below point the root at temporary folders that are deleted when they end, so it is
  // put back to the real assets.
  void TearDown() override { sw::Resources::SetRoot(kAssets); }
};

TEST_F(LeaderboardDatabaseTest, ShippedRecordsLoadSortedByDescendingScore) {
  // Starts capturing before the database is first asked for, so that a load error can be quoted in
  // the message of the assertion below.
  sw::ScopedLogCapture log;
  const LeaderboardDatabase* db = LeaderboardDatabase::Instance();
  ASSERT_NE(db, nullptr) << (log.sink().entries.empty() ? "" : log.sink().entries.front().text);
  ASSERT_GE(db->records.size(), 200u);
  std::set<std::string> names;
  for (size_t i = 0; i < db->records.size(); ++i) {
    const ScoreRecord& r = db->records[i];
    // Equal neighbours pass, as ties are allowed. It is an assertion because one misplaced record
    // could bring a long run of further failures.
    if (i > 0) { ASSERT_LE(r.score, db->records[i - 1].score) << "records[" << i << "] is out of order"; }
    EXPECT_GT(r.score, 0) << r.userName;
    std::string folded = r.userName;
    // Names differing just in case count as the same. The cast to unsigned char is needed since
    // tolower is undefined for negative values, which bytes of non-ASCII names can have.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(names.insert(folded).second) << r.userName << " appears twice";
  }
  // The loop above would also accept a list in which all scores are equal; this demands a real
  // spread.
  EXPECT_GT(db->records.front().score, db->records.back().score);
  // The nickname list the tool drew the names from ships beside the records.
  EXPECT_TRUE(std::filesystem::is_regular_file(sw::Resources::FileFor(db->nicknamesCSV, ".csv"))) << db->nicknamesCSV;
  EXPECT_FALSE(log.Contains("Leaderboard"));
}

TEST_F(LeaderboardDatabaseTest, BrokenFilesGiveNoDatabaseAndOneLineNamingTheProblem) {
  struct Case {
    const char* what;
    const char* text;  // null: no file at all
    const char* expected;
  };
  // Each expected text is a part of the one log line, and where a record is at fault it names the
  // index and field. In the last case 20 at index 1 follows 10 at index 0, and the line has to
  // quote both.
  const std::vector<Case> cases = {
      {"missing file", nullptr, "LeaderboardDatabase.json"},
      {"not JSON", "{\"records\": [", "not valid JSON"},
      {"no records", "{\"nicknamesCSV\": \"x\"}", "field 'records': is missing"},
      {"score of the wrong type", "{\"records\": [{\"score\": \"ten\", \"userName\": \"A\"}]}", "records[0].score"},
      {"record without a name", "{\"records\": [{\"score\": 10}]}", "field 'records[0].userName': is missing"},
      {"blank name", "{\"records\": [{\"score\": 10, \"userName\": \"  \"}]}", "records[0].userName is blank"},
      {"unsorted", "{\"records\": [{\"score\": 10, \"userName\": \"A\"}, {\"score\": 20, \"userName\": \"B\"}]}",
       "not sorted by descending score: records[1] (20) is above records[0] (10)"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so a file from the case before cannot stand in for a missing
    // one.
    sw::test::TempFolder folder;
    if (c.text) sw::test::WriteText(folder / "Leaderboard/LeaderboardDatabase.json", c.text);
    sw::Resources::SetRoot(folder.path());
    sw::ScopedLogCapture log;
    EXPECT_EQ(LeaderboardDatabase::Instance(), nullptr) << c.what;
    // An assertion, because front() on an empty list is undefined.
    ASSERT_EQ(log.sink().entries.size(), 1u) << c.what;
    const sw::LogEntry& line = log.sink().entries.front();
    EXPECT_EQ(line.level, sw::LogLevel::Error) << c.what;
    EXPECT_NE(line.text.find("Leaderboard/LeaderboardDatabase"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(c.expected), std::string::npos) << c.what << ": " << line.text;
    // Asking again must give null again without adding a line. The next case changes the root and
    // expects a line of its own, so a failure is not carried over to another root.
    EXPECT_EQ(LeaderboardDatabase::Instance(), nullptr) << c.what;
    EXPECT_EQ(log.sink().entries.size(), 1u) << c.what << ": a failure is reported once";
  }
}

TEST_F(LeaderboardDatabaseTest, TiesAreAllowedAndNamesDoNotCount) {
  sw::test::TempFolder folder;
  // B stands before A at the same score of 30, so a check that ordered ties by name would refuse
  // this file.
  sw::test::WriteText(folder / "Leaderboard/LeaderboardDatabase.json",
                      "{\"records\": [{\"score\": 30, \"userName\": \"B\"}, {\"score\": 30, \"userName\": \"A\"},"
                      " {\"score\": 5, \"userName\": \"C\"}]}");
  sw::Resources::SetRoot(folder.path());
  const LeaderboardDatabase* db = LeaderboardDatabase::Instance();
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->records.size(), 3u);
  EXPECT_EQ(db->records[0], db->records[1]) << "records equate by score alone";
  // CompareTo is the ascending order: 5 against 30 gives -1. ReverseComparer turns it round, so 30
  // against 5 gives -1 and comes first.
  EXPECT_EQ(db->records[2].CompareTo(db->records[0]), -1);
  ReverseComparer descending;
  EXPECT_EQ(descending.Compare(db->records[0], db->records[2]), -1) << "the higher score comes first";
  EXPECT_EQ(descending.Compare(db->records[2], db->records[0]), 1);
  EXPECT_EQ(descending.Compare(db->records[0], db->records[1]), 0);
}

}  // namespace
