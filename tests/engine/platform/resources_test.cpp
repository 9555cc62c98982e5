// Settings assets loaded by resource path (engine/core/resources.h).
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

// Element type of DemoSettings::waves. Its initialisers matter too: the second wave in the fixture
// is expected to come out with the delay of 2.0 given here.
struct Wave {
  int count = 1;
  float delay = 2.0f;
};
SW_FIELDS(Wave, count, delay)

struct DemoSettings {
  // Speed, lanes and title differ here from what the fixture holds (10 against 12.5, 3 against 4),
  // so a test can tell a value that was read from one left at its default.
  float speed = 10.0f;
  int lanes = 3;
  std::string title = "untitled";
  bool mirrored = true;
  std::vector<Wave> waves;
};
// The names listed here are also the JSON keys: "lanes" in a file fills the member lanes.
SW_FIELDS(DemoSettings, speed, lanes, title, mirrored, waves)

// Settings whose values must agree: it says when they do not.
struct Lanes {
  int lanes = 1;
  int startLane = 0;
  // An empty string means that the values agree. Other text makes the load give null and appears
  // in its error line. Lanes count from 0, so with 3 lanes a startLane of 2 passes and 3 is
  // refused.
  std::string FindDamage() const {
    return startLane < lanes ? "" : "startLane " + std::to_string(startLane) + " is not one of the lanes";
  }
};
SW_FIELDS(Lanes, lanes, startLane)

struct SpeedOnly {
  // A second type for the same fixture as DemoSettings, with speed as a double instead of a float.
  double speed = 0;
};
SW_FIELDS(SpeedOnly, speed)

const std::filesystem::path kFixtures = std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/resources";

class ResourcesTest : public ::testing::Test {
 protected:
  // The root is static state shared by all loads, so TearDown points it back at the real assets
  // for whatever runs next in this process.
  void SetUp() override { Resources::SetRoot(kFixtures); }
  void TearDown() override { Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets"); }
};

TEST_F(ResourcesTest, LoadsOnceIntoTheTypedStruct) {
  const DemoSettings* settings = Resources::Load<DemoSettings>("Settings/DemoSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->speed, 12.5f);
  EXPECT_EQ(settings->lanes, 4);
  EXPECT_EQ(settings->title, "Demo road");
  EXPECT_TRUE(settings->mirrored) << "a field missing from the file keeps its initialiser";
  ASSERT_EQ(settings->waves.size(), 2u);
  EXPECT_EQ(settings->waves[0].delay, 0.5f);
  EXPECT_EQ(settings->waves[1].count, 8);
  EXPECT_EQ(settings->waves[1].delay, 2.0f);

  EXPECT_EQ(Resources::Load<DemoSettings>("Settings/DemoSettings"), settings) << "not cached";
  // The type counts as well as the path: the cached DemoSettings must not be handed out as a
  // SpeedOnly. Keys in the file that have no field in the struct do not make the load fail.
  const SpeedOnly* other = Resources::Load<SpeedOnly>("Settings/DemoSettings");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->speed, 12.5);
}

TEST_F(ResourcesTest, BadFilesGiveOneErrorNamingFileAndField) {
  struct Case {
    const char* path;
    // Pieces that must all occur in the one logged line, in no particular order, so the wording
    // around them may change freely.
    std::vector<std::string> fragments;
  };
  const Case cases[] = {
      {"Settings/Missing", {"'Settings/Missing' not found", "Settings/Missing.json"}},
      {"Settings/Malformed", {"not valid JSON", "Malformed.json", "line 3"}},
      {"Settings/Empty", {"not valid JSON", "Empty.json"}},
      {"Settings/WrongType", {"WrongType.json", "field 'waves[1].count'", "type must be number, but is string"}},
      {"Settings/NotAnObject", {"NotAnObject.json", "type must be object, but is array"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScopedLogCapture log;
    EXPECT_EQ(Resources::Load<DemoSettings>(c.path), nullptr);
    // An ASSERT, because the checks below read entries[0] and need it to exist.
    ASSERT_EQ(log.sink().entries.size(), 1u);
    EXPECT_EQ(log.sink().entries[0].level, LogLevel::Error);
    for (const auto& fragment : c.fragments)
      EXPECT_NE(log.sink().entries[0].text.find(fragment), std::string::npos)
          << "'" << fragment << "' not in: " << log.sink().entries[0].text;
  }
}

TEST_F(ResourcesTest, AFailedLoadIsReportedOnceAndRememberedUntilTheCacheIsCleared) {
  TempFolder temp;
  Resources::SetRoot(temp.path());
  ScopedLogCapture log;
  // Sixteen calls in all, but only two assets: the typed one logs one line and the text one
  // another.
  for (int call = 0; call < 13; ++call) EXPECT_EQ(Resources::Load<DemoSettings>("Settings/Late"), nullptr);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(Resources::LoadText("Texts/Late", ".csv"), nullptr);
  EXPECT_EQ(log.sink().entries.size(), 2u) << "one line per asset, however often it is asked for";

  WriteText(temp / "Settings/Late.json", R"({"lanes": 9})");
  WriteText(temp / "Texts/Late.csv", "KEY;EN\n");
  // The file is on disk by now, yet the answer is still null because the failure itself is cached.
  // Only ClearCache makes the next call look at the disk again.
  EXPECT_EQ(Resources::Load<DemoSettings>("Settings/Late"), nullptr) << "the failure is remembered";
  Resources::ClearCache();
  const DemoSettings* settings = Resources::Load<DemoSettings>("Settings/Late");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->lanes, 9);
  ASSERT_NE(Resources::LoadText("Texts/Late", ".csv"), nullptr);
  // Still the two lines from before: neither the remembered failure nor the loads that succeeded
  // added one.
  EXPECT_EQ(log.sink().entries.size(), 2u);
}

TEST_F(ResourcesTest, AnAssetWhoseValuesDoNotAgreeIsRefusedInOneLine) {
  TempFolder temp;
  Resources::SetRoot(temp.path());
  WriteText(temp / "Settings/Good.json", R"({"lanes": 3, "startLane": 2})");
  WriteText(temp / "Settings/Bad.json", R"({"lanes": 3, "startLane": 3})");
  ScopedLogCapture log;
  const Lanes* good = Resources::Load<Lanes>("Settings/Good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->startLane, 2);
  EXPECT_EQ(Resources::Load<Lanes>("Settings/Bad"), nullptr);
  // The refusal is remembered like any other failure, so asking again logs no second line.
  EXPECT_EQ(Resources::Load<Lanes>("Settings/Bad"), nullptr);
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_NE(log.sink().entries[0].text.find("Bad.json"), std::string::npos);
  EXPECT_NE(log.sink().entries[0].text.find("startLane 3 is not one of the lanes"), std::string::npos);
}

TEST_F(ResourcesTest, AnAssetLargerThanTheCapIsRefusedUnread) {
  TempFolder temp;
  Resources::SetRoot(temp.path());
  const size_t cap = Resources::kMaxAssetBytes;
  // At the cap exactly: a valid asset padded with a long title.
  const std::string head = R"({"lanes": 5, "title": ")", tail = "\"}";
  // The head takes 23 bytes and the tail 2, so cap - 25 letters of padding bring the file to
  // exactly the cap. A change to either string keeps the total right, as the sizes are taken from
  // them.
  WriteText(temp / "Settings/AtCap.json", head + std::string(cap - head.size() - tail.size(), 'x') + tail);
  // One byte over: an unclosed "[" that would take long to parse.
  WriteText(temp / "Settings/OverCap.json", std::string(cap + 1, '['));
  WriteText(temp / "Texts/OverCap.csv", std::string(cap + 1, 'k'));

  ScopedLogCapture log;
  const DemoSettings* atCap = Resources::Load<DemoSettings>("Settings/AtCap");
  ASSERT_NE(atCap, nullptr);
  EXPECT_EQ(atCap->lanes, 5);
  // The cap itself is allowed: the limit refuses only what is larger.
  EXPECT_EQ(log.sink().entries.size(), 0u);

  EXPECT_EQ(Resources::Load<DemoSettings>("Settings/OverCap"), nullptr);
  EXPECT_EQ(Resources::LoadText("Texts/OverCap", ".csv"), nullptr);
  ASSERT_EQ(log.sink().entries.size(), 2u);
  // Typed and text assets share the same limit and the same wording.
  for (const LogEntry& line : log.sink().entries)
    EXPECT_NE(line.text.find("is larger than " + std::to_string(cap) + " bytes"), std::string::npos) << line.text;
}

TEST_F(ResourcesTest, TextAssets) {
  const std::string* text = Resources::LoadText("Texts/Sample", ".csv");
  ASSERT_NE(text, nullptr);
  // The text arrives byte for byte: the first line keeps its \r\n, the second its bare \n, and the
  // UTF-8 letters are unchanged.
  EXPECT_EQ(*text, "KEY;PL;EN\r\nHELLO;Cześć;Hello\n");
  // The same pointer comes back, so text assets are cached as well.
  EXPECT_EQ(Resources::LoadText("Texts/Sample", ".csv"), text);
  ScopedLogCapture log;
  EXPECT_EQ(Resources::LoadText("Texts/Nope", ".csv"), nullptr);
  EXPECT_TRUE(log.Contains("Texts/Nope.csv"));
}

}  // namespace
}  // namespace sw::test
