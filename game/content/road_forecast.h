// What a level's road can make of a crowd, for the table's tool and the
// tests: rolls the level's road from the unlock table as the road manager
// does, builds it out of the scene's way, reads it with the road survey and
// asks the road solver, and the boss it would get.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/road/road_solver.h"

struct RoadGeneratorSettings;

namespace content {

struct LevelForecast {
  int level = 0;                      // 1-based level number
  std::vector<std::string> segments;  // the roll, finale last
  bool boss = false;                  // the finale is a boss
  int budget = 0;                     // road units the level may use
  int poolSize = 0;                   // templates in its pool (repeats counted)
  int startUnits = 0;                 // the start the boss is measured against
  int bossStrength = 0;               // percent of the best crowd
  int bossHp = 0;                     // the boss the road gets (0: walls)
  std::string plan;                   // the road as the solver reads it
  road_solver::Forecast forecast;     // from startUnits, at the crowd cap
};

/// One roll of level `level`'s road: the game's shared random stream is
/// seeded with `rollSeed` first. Needs the game content registered.
LevelForecast ForecastLevel(const RoadGeneratorSettings& settings, int level, uint64_t rollSeed);

}  // namespace content
