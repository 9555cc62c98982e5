// Settings assets loaded by resource path (engine/core/resources.h).
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

struct Wave {
  int count = 1;
  float delay = 2.0f;
};
SW_FIELDS(Wave, count, delay)

struct DemoSettings {
  float speed = 10.0f;
  int lanes = 3;
  std::string title = "untitled";
  bool mirrored = true;
  std::vector<Wave> waves;
};
SW_FIELDS(DemoSettings, speed, lanes, title, mirrored, waves)

struct SpeedOnly {
  double speed = 0;
};
SW_FIELDS(SpeedOnly, speed)

const std::filesystem::path kFixtures = std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/resources";

class ResourcesTest : public ::testing::Test {
 protected:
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
  const SpeedOnly* other = Resources::Load<SpeedOnly>("Settings/DemoSettings");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->speed, 12.5);
}

TEST_F(ResourcesTest, BadFilesGiveOneErrorNamingFileAndField) {
  struct Case {
    const char* path;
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
    ASSERT_EQ(log.sink().entries.size(), 1u);
    EXPECT_EQ(log.sink().entries[0].level, LogLevel::Error);
    for (const auto& fragment : c.fragments)
      EXPECT_NE(log.sink().entries[0].text.find(fragment), std::string::npos)
          << "'" << fragment << "' not in: " << log.sink().entries[0].text;
  }
}

TEST_F(ResourcesTest, AFailedLoadIsTriedAgain) {
  TempFolder temp;
  Resources::SetRoot(temp.path());
  ScopedLogCapture log;
  EXPECT_EQ(Resources::Load<DemoSettings>("Settings/Late"), nullptr);
  EXPECT_EQ(Resources::Load<DemoSettings>("Settings/Late"), nullptr);
  EXPECT_EQ(log.sink().entries.size(), 2u) << "each failed call reports itself";

  WriteText(temp / "Settings/Late.json", R"({"lanes": 9})");
  const DemoSettings* settings = Resources::Load<DemoSettings>("Settings/Late");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->lanes, 9);
}

TEST_F(ResourcesTest, TextAssets) {
  const std::string* text = Resources::LoadText("Texts/Sample", ".csv");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "KEY;PL;EN\r\nHELLO;Cześć;Hello\n");
  EXPECT_EQ(Resources::LoadText("Texts/Sample", ".csv"), text);
  ScopedLogCapture log;
  EXPECT_EQ(Resources::LoadText("Texts/Nope", ".csv"), nullptr);
  EXPECT_TRUE(log.Contains("Texts/Nope.csv"));
}

}  // namespace
}  // namespace sw::test
