/*
 * Forecasts one level by really building its road. The level's pool gives a seeded roll of
 * segments, the roll is spawned as a Road, the survey turns that road into a plan, and the solver
 * plays the plan with the pool's starting crowd. Boss hit points come last, since they can depend
 * on the solver's forecast.
 */
#include "game/content/road_forecast.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/math/random.h"
#include "game/crowd/player_content.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/end_boss.h"
#include "game/finales/road_survey.h"
#include "game/road/road.h"
#include "game/road/road_generator_settings.h"
#include "game/road/road_manager.h"

namespace content {

// When the road cannot be spawned or has no Road component, the pool's figures and the roll are
// still returned, while plan, forecast and boss keep their defaults.
LevelForecast ForecastLevel(const RoadGeneratorSettings& settings, int level, uint64_t rollSeed) {
  LevelForecast out;
  out.level = level;
  // Levels count from 1 here but from 0 in the settings: level 1 reads entry 0.
  const RoadLvlPool pool = settings.GetDataForLvl(level - 1);
  out.budget = pool.maxLength;
  out.poolSize = static_cast<int>(pool.segments.size());
  out.startUnits = pool.startUnits;
  out.bossStrength = pool.bossStrength;
  // Must come just before the roll, so that the same seed and pool repeat the same segments.
  sw::Random::Get().SetSeed(rollSeed);
  std::vector<sw::Template> selection = RoadManager::RollSegments(pool.maxLength, pool.segments);
  selection.push_back(pool.endSegment.IsSet() ? pool.endSegment : sw::Template{"Segment_End"});
  for (const sw::Template& t : selection) out.segments.push_back(t.name);

  // Under an inactive holder nothing of the road wakes up or runs.
  sw::GameObject* holder = sw::GameObject::Create("ForecastHolder");
  holder->SetActive(false);
  sw::GameObject* roadObject = sw::Templates::Spawn("Road", holder->transform());
  Road* road = roadObject ? roadObject->GetComponent<Road>() : nullptr;
  if (road) {
    road->SpawnSegments(selection);
    const road_solver::Plan plan = SurveyRoad(*road);
    out.plan = plan.Describe();
    out.forecast = road_solver::Solve(plan, pool.startUnits, RegisteredCrowdCap());
    std::vector<BossEndSegment*> bosses;
    roadObject->GetComponentsInChildren(bosses, true);
    if (!bosses.empty()) {
      out.boss = true;
      const EndBoss* boss = bosses.front()->targetBoss.Get();
      // A positive strength derives the hit points from the forecast; otherwise the boss's own
      // maxHp stands, or 0 without a target boss.
      out.bossHp = pool.bossStrength > 0 ? road_solver::BossHpFor(out.forecast, pool.bossStrength, pool.minBossHp)
                                         : (boss ? boss->maxHp : 0);
    }
  }
  sw::Destroy(holder);
  return out;
}

}  // namespace content
