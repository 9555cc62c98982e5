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

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "game/content/game_content.h"
#include "game/content/road_forecast.h"
#include "game/crowd/player_content.h"
#include "game/road/road_generator_settings.h"
#include "tests/support/engine_fixture.h"

namespace {

class RoadForecastTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    sw::Resources::ClearCache();
    content::RegisterGameContent();
  }
};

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
