// The shipped unlock table through the road solver, levels 1 to 300: every
// level builds its road; walls and bosses take turns (bosses on odd level
// numbers from 3) also past the table; from level 5 on the best choices
// beat every boss with a margin, and where the best line stays clear of
// the crowd cap random choices beat four bosses in five at most a third
// of the time.
// The road budget and the boss strength never fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "game/content/game_content.h"
#include "game/content/road_forecast.h"
#include "game/crowd/player_content.h"
#include "game/finales/road_survey.h"
#include "game/road/road.h"
#include "game/road/road_generator_settings.h"
#include "tests/game/content/shipped_content_fixture.h"

namespace {

class RoadForecastTest : public sw::test::ShippedContentTest {};

// The survey reads hazards as the lane they leave clear across the 10 m road:
// a hole in the middle leaves two narrow ones, holes at either side one wide
// lane each, a sliding bar the road less its own width; pickups and spikes a
// button sinks are no steps.
TEST_F(RoadForecastTest, TheSurveyReadsEachHazardAsTheLaneItLeavesClear) {
  struct Case {
    const char* segment;
    std::vector<float> lanes;
  };
  const std::vector<Case> cases = {
      {"Segment_Holes_Middle", {3.35f}}, {"Segment_Holes", {5.55f, 5.55f}}, {"Segment_MovingBarriers", {7.0f, 7.0f}},
      {"Segment_Coins_Line", {}},        {"Segment_ButtonSpikes", {}},  // the button sinks them
  };
  for (const Case& c : cases) {
    sw::GameObject* holder = sw::GameObject::Create("Holder");
    holder->SetActive(false);
    Road* road = sw::Templates::Spawn("Road", holder->transform())->GetComponent<Road>();
    ASSERT_NE(road, nullptr);
    road->SpawnSegments({sw::Template{c.segment}, sw::Template{"Segment_End"}});
    std::vector<float> lanes;
    for (const road_solver::Step& step : SurveyRoad(*road).steps)
      if (step.kind == road_solver::Step::Kind::Hazard) lanes.push_back(step.laneM);
    ASSERT_EQ(lanes.size(), c.lanes.size()) << c.segment;
    for (size_t i = 0; i < lanes.size(); ++i) EXPECT_NEAR(lanes[i], c.lanes[i], 0.05f) << c.segment << " " << i;
    sw::Destroy(holder);
    FlushDestroys();
  }
}

// A road met again after lost tries has weaker barricades, as its boss is
// weaker: a barricade greedy play cannot break held one seed for 41 tries.
TEST_F(RoadForecastTest, ARetriedRoadsBarricadesAreWeakerDownToAFloor) {
  struct Case {
    int retries, hp;
  };
  for (const Case c : {Case{0, 100}, Case{1, 55}, Case{2, 10}, Case{5, 10}}) {
    sw::GameObject* holder = sw::GameObject::Create("Holder");
    holder->SetActive(false);
    Road* road = sw::Templates::Spawn("Road", holder->transform())->GetComponent<Road>();
    ASSERT_NE(road, nullptr);
    road->SpawnSegments({sw::Template{"Segment_GatesThenBarricade_100"}, sw::Template{"Segment_End_Walls"}});
    WeakenBarricades(*road, c.retries);
    std::vector<int> hps;
    for (const road_solver::Step& step : SurveyRoad(*road).steps)
      if (step.kind == road_solver::Step::Kind::Barricade) hps.push_back(step.barricade.hp);
    EXPECT_EQ(hps, std::vector<int>{c.hp}) << c.retries << " lost tries";
    sw::Destroy(holder);
    FlushDestroys();
  }
}

TEST_F(RoadForecastTest, EveryLevelToThreeHundredIsWinnableByItsBestLineAndNotByChance) {
  const RoadGeneratorSettings* settings = RoadGeneratorSettings::Instance();
  ASSERT_NE(settings, nullptr);
  const int cap = content::RegisteredCrowdCap();
  constexpr int kRolls = 2;
  int lastBudget = 0, lastStrength = 0, bossRoads = 0, roomyBossRoads = 0, luckyBossRoads = 0;
  for (int level = 1; level <= 300; ++level) {
    for (int roll = 0; roll < kRolls; ++roll) {
      const content::LevelForecast f = content::ForecastLevel(*settings, level, 1000u * level + roll);
      const std::string where = "level " + std::to_string(level) + " roll " + std::to_string(roll) + ": " + f.plan;
      ASSERT_GE(f.segments.size(), 2u) << where;
      EXPECT_EQ(f.boss, level >= 3 && level % 2 == 1) << where;
      EXPECT_GE(f.budget, lastBudget) << where;
      lastBudget = f.budget;
      if (!f.boss) continue;
      EXPECT_GE(f.bossStrength, lastStrength) << where;
      lastStrength = f.bossStrength;
      if (level < 5) continue;
      ++bossRoads;
      EXPECT_GE(f.forecast.best, f.bossHp + std::max(1, f.forecast.best / 10)) << where;
      // Where the best line stays clear of the crowd cap, the boss stands
      // above most random lines (near the cap every line looks alike). A
      // road of one or two rows can leave chance no worse off than the best
      // line half the time: such roads are few.
      if (f.forecast.best < cap * 9 / 10) {
        ++roomyBossRoads;
        if (f.forecast.RandomReaches(f.bossHp) > road_solver::kRandomWinsAtMost + 0.01) {
          ++luckyBossRoads;
          std::cout << "chance beats the boss of " << f.bossHp << " " << 100 * f.forecast.RandomReaches(f.bossHp)
                    << " % of the time: " << where << "\n";
        }
      }
    }
    FlushDestroys();
  }
  EXPECT_GT(bossRoads, 250);
  ASSERT_GT(roomyBossRoads, 10);
  EXPECT_LE(luckyBossRoads * 5, roomyBossRoads) << luckyBossRoads << " of " << roomyBossRoads;
}

}  // namespace
