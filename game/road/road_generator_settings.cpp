/*
 * Turns the rows of the settings asset into what one level's road needs: a segment pool, a length
 * budget, a finale and the boss figures. GetDataForLvl walks the table first and then lets the
 * endless rule grow the result. GetRoadForLvl cycles through the finished roads by level number
 * instead.
 */
#include "game/road/road_generator_settings.h"

#include <algorithm>

#include "engine/core/resources.h"

std::vector<sw::Template> RoadLvlData::Segments() const {
  std::vector<sw::Template> result;
  result.reserve(segments.size());
  for (const std::string& name : segments) result.push_back(sw::Template{name});
  return result;
}

const RoadGeneratorSettings* RoadGeneratorSettings::Instance() {
  return sw::Resources::Load<RoadGeneratorSettings>(kResourcePath);
}

RoadLvlPool RoadGeneratorSettings::GetDataForLvl(int lvl) const {
  RoadLvlPool pool;
  int threshold = 0;
  for (const RoadLvlData& row : lvlsCollection) {
    // The threshold tested is the one the last passing row left, so a row's own value opens the
    // row after it: with thresholds 10 and 20, lvl 9 takes the first row only and lvl 10 takes
    // two.
    if (lvl < threshold) continue;
    for (const std::string& name : row.segments) pool.segments.push_back(sw::Template{name});
    pool.maxLength = row.maxSegments;
    pool.endSegment = sw::Template{row.endSegment};
    pool.bossStrength = row.bossStrength;
    pool.startUnits = row.startUnits;
    pool.minBossHp = row.minBossHp;
    threshold = row.lvlThreshold;
  }
  if (endless.fromLvl > 0 && lvl >= endless.fromLvl) {
    const int past = lvl - endless.fromLvl;  // levels played under the rule
    // The inner max keeps a row budget already above maxBudget from shrinking. A budget of 5 with
    // `past` at 25 and a step of 10 becomes 7.
    pool.maxLength =
        std::min(std::max(endless.maxBudget, pool.maxLength), pool.maxLength + past / std::max(endless.budgetEvery, 1));
    if (pool.bossStrength > 0)
      pool.bossStrength = std::min(std::max(endless.maxStrength, pool.bossStrength),
                                   pool.bossStrength + past / std::max(endless.strengthEvery, 1));
    pool.startUnits += past / std::max(endless.startUnitsEvery, 1);
    if (!endless.poolSegments.empty()) {
      const int joined = past / std::max(endless.poolEvery, 1);
      for (int i = 0; i < joined; ++i)
        pool.segments.push_back(
            sw::Template{endless.poolSegments[static_cast<size_t>(i) % endless.poolSegments.size()]});
    }
    // lvl completed levels: the level number is lvl + 1.
    const std::string& finale = (lvl + 1) % 2 == 1 ? endless.bossSegment : endless.wallsSegment;
    if (!finale.empty()) pool.endSegment = sw::Template{finale};
  }
  return pool;
}

sw::Template RoadGeneratorSettings::GetRoadForLvl(int lvl) const {
  // An empty list has to leave here, as the remainder below would divide by zero.
  if (roadsCollection.empty()) return {};
  // Remainder with the sign of the dividend, so levels below 1 fall outside.
  int index = (lvl - 1) % static_cast<int>(roadsCollection.size());
  if (index < 0) return {};
  return sw::Template{roadsCollection[static_cast<size_t>(index)]};
}
