/*
 * Checks what the road generator settings answer for a level: GetDataForLvl gives the segment
 * pool, budget and finale from the rows reached so far, with an endless rule on top, and
 * GetRoadForLvl gives a finished road. The first counts completed levels from 0, the second takes
 * level numbers from 1. Most tests fill the settings in code; the last one loads a broken file
 * through the resource root and expects no instance.
 */
#include "game/road/road_generator_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "game/road/road_content.h"
#include "tests/game/road/road_test_support.h"

namespace {

using road_test::Names;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A threshold is the first lvl past its row, and the next row joins there: lvl 0 to 2 reach row
// one, 3 to 9 also row two, and 10 upwards all three. Going past the last threshold, 99, drops
// nothing.
RoadGeneratorSettings ExampleTable() {
  RoadGeneratorSettings s;
  s.lvlsCollection = {{3, 5, {"A", "B"}}, {10, 8, {"C"}}, {99, 12, {"D"}}};
  return s;
}

struct PoolCase {
  int lvl;
  std::vector<std::string> pool;
  int budget;
};

TEST(RoadGeneratorSettingsTest, PoolGrowsWithProgressAndTakesTheLastBudgetReached) {
  const RoadGeneratorSettings settings = ExampleTable();
  // Pools add up while the budget is replaced, so lvl 3 gives A, B, C with 8, not 5 + 8. A
  // negative lvl reaches no row.
  const std::vector<PoolCase> cases = {
      {0, {"A", "B"}, 5},
      {2, {"A", "B"}, 5},
      {3, {"A", "B", "C"}, 8},
      {9, {"A", "B", "C"}, 8},
      {10, {"A", "B", "C", "D"}, 12},
      {500, {"A", "B", "C", "D"}, 12},
      {-1, {}, 0},
  };
  for (const PoolCase& c : cases) {
    RoadLvlPool pool = settings.GetDataForLvl(c.lvl);
    EXPECT_EQ(Names(pool.segments), c.pool) << "lvl " << c.lvl;
    EXPECT_EQ(pool.maxLength, c.budget) << "lvl " << c.lvl;
  }
}

TEST(RoadGeneratorSettingsTest, TheFinaleIsTheLastReachedRowsAndUnsetWhenItNamesNone) {
  RoadGeneratorSettings settings;
  // An empty name in a later row clears the finale instead of keeping the earlier one: row three
  // is reached at lvl 10, so the boss finale of row two ends there.
  settings.lvlsCollection = {{3, 5, {"A"}, ""}, {10, 8, {"C"}, "Segment_End_Boss"}, {99, 12, {"D"}, ""}};
  EXPECT_FALSE(settings.GetDataForLvl(0).endSegment.IsSet()) << "the manager's own finale";
  EXPECT_EQ(settings.GetDataForLvl(3).endSegment.name, "Segment_End_Boss");
  EXPECT_EQ(settings.GetDataForLvl(9).endSegment.name, "Segment_End_Boss");
  EXPECT_FALSE(settings.GetDataForLvl(10).endSegment.IsSet());

  // Read from the asset: the field is optional.
  RoadGeneratorSettings read;
  sw::fields::Read(nlohmann::json::parse(R"({"lvlsCollection": [
      {"lvlThreshold": 2, "maxSegments": 3, "segments": ["A"]},
      {"lvlThreshold": 5, "maxSegments": 4, "segments": ["B"], "endSegment": "Segment_End_Walls"}]})"),
                   read);
  ASSERT_EQ(read.lvlsCollection.size(), 2u);
  EXPECT_TRUE(read.lvlsCollection[0].endSegment.empty());
  EXPECT_EQ(read.lvlsCollection[1].endSegment, "Segment_End_Walls");
}

TEST(RoadGeneratorSettingsTest, TemplateListedInTwoRowsIsInThePoolTwice) {
  RoadGeneratorSettings settings;
  // Both rows are reached at lvl 1, and their A entries stay separate, which gives A two places in
  // the pool.
  settings.lvlsCollection = {{1, 4, {"A"}}, {5, 6, {"A", "B"}}};
  EXPECT_THAT(Names(settings.GetDataForLvl(1).segments), ElementsAre("A", "A", "B"));
}

TEST(RoadGeneratorSettingsTest, PastTheTableTheEndlessRuleGrowsTheRoadAndAlternatesTheFinales) {
  RoadGeneratorSettings s;
  RoadLvlData last{9999, 5, {"A"}, "Walls"};
  last.bossStrength = 60;
  last.startUnits = 40;
  s.lvlsCollection = {last};
  // The steps count from fromLvl and round down. At lvl 70, 20 levels in, the budget is 5 + 2 = 7,
  // strength 60 + 4 is held at 63, start units are 40 + 10 = 50 and one pool entry is added.
  s.endless = {.fromLvl = 50,
               .bossSegment = "Boss",
               .wallsSegment = "Walls",
               .budgetEvery = 10,
               .maxBudget = 7,
               .strengthEvery = 5,
               .maxStrength = 63,
               .startUnitsEvery = 2,
               .poolEvery = 20,
               .poolSegments = {"B", "C"}};
  // Before the rule: the row as written.
  RoadLvlPool before = s.GetDataForLvl(49);
  EXPECT_EQ(before.endSegment.name, "Walls");
  EXPECT_EQ(before.maxLength, 5);
  EXPECT_EQ(before.bossStrength, 60);
  struct Case {
    int lvl;  // completed levels: the level number is lvl + 1
    const char* finale;
    int budget, strength, start;
    std::vector<std::string> pool;
  };
  // Even lvls close with the boss here, odd ones with the walls. At lvl 299, 249 levels in, 249 /
  // 20 gives 12 extra pool entries that cycle through B and C, and start units reach 40 + 124 =
  // 164.
  const std::vector<Case> cases = {
      {50, "Boss", 5, 60, 40, {"A"}},
      {51, "Walls", 5, 60, 40, {"A"}},
      {70, "Boss", 7, 63, 50, {"A", "B"}},
      {110, "Boss", 7, 63, 70, {"A", "B", "C", "B"}},
      {299, "Walls", 7, 63, 164, {"A", "B", "C", "B", "C", "B", "C", "B", "C", "B", "C", "B", "C"}},
  };
  for (const Case& c : cases) {
    const RoadLvlPool pool = s.GetDataForLvl(c.lvl);
    EXPECT_EQ(pool.endSegment.name, c.finale) << c.lvl;
    EXPECT_EQ(pool.maxLength, c.budget) << c.lvl;
    EXPECT_EQ(pool.bossStrength, c.strength) << c.lvl;
    EXPECT_EQ(pool.startUnits, c.start) << c.lvl;
    EXPECT_EQ(Names(pool.segments), c.pool) << c.lvl;
  }
}

TEST(RoadGeneratorSettingsTest, EmptyTableGivesEmptyPoolAndZeroBudget) {
  RoadGeneratorSettings settings;
  RoadLvlPool pool = settings.GetDataForLvl(7);
  EXPECT_THAT(pool.segments, IsEmpty());
  EXPECT_EQ(pool.maxLength, 0);
}

TEST(RoadGeneratorSettingsTest, FinishedRoadsRepeatFromLevelOne) {
  RoadGeneratorSettings settings;
  EXPECT_FALSE(settings.GetRoadForLvl(1).IsSet()) << "no roads at all";
  settings.roadsCollection = {"R1", "R2", "R3"};
  // Level numbers wrap round the list: 5 gives (5 - 1) % 3 = 1, which is R2. Numbers below 1 give
  // a template with an empty name.
  const std::vector<std::pair<int, std::string>> cases = {{1, "R1"}, {3, "R3"}, {4, "R1"},
                                                          {5, "R2"}, {0, ""},   {-4, ""}};
  for (const auto& [lvl, road] : cases) EXPECT_EQ(settings.GetRoadForLvl(lvl).name, road) << "lvl " << lvl;
}

class ShippedSettingsTest : public road_test::RoadTest {};

TEST_F(ShippedSettingsTest, BadFieldIsReportedWithTheFileAndNothingIsLoaded) {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "swarmway_road_settings";
  std::filesystem::create_directories(root / "Settings");
  {
    std::FILE* f = std::fopen((root / "Settings/RoadGeneratorSettings.json").c_str(), "w");
    std::fputs(R"({"lvlsCollection": [{"lvlThreshold": 3, "maxSegments": "five"}]})", f);
    std::fclose(f);
  }
  sw::Resources::SetRoot(root);
  sw::ScopedLogCapture capture;
  EXPECT_EQ(RoadGeneratorSettings::Instance(), nullptr);
  EXPECT_TRUE(capture.Contains("RoadGeneratorSettings"));
  EXPECT_TRUE(capture.Contains("lvlsCollection[0].maxSegments"));
  std::filesystem::remove_all(root);
}

}  // namespace
