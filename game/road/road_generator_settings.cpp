/*
 * Turns the template names held by the settings asset into sw::Template values: a level's segment
 * pool with its length budget, or one finished road.
 */
#include "game/road/road_generator_settings.h"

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

// With thresholds 10, 20 and 30, level 12 passes the first two rows and fails the third (12 < 20),
// so both pools join under the second row's budget.
RoadLvlPool RoadGeneratorSettings::GetDataForLvl(int lvl) const {
  RoadLvlPool pool;
  int threshold = 0;
  for (const RoadLvlData& row : lvlsCollection) {
    if (lvl < threshold) continue;
    for (const std::string& name : row.segments) pool.segments.push_back(sw::Template{name});
    pool.maxLength = row.maxSegments;
    pool.endSegment = sw::Template{row.endSegment};
    threshold = row.lvlThreshold;
  }
  return pool;
}

sw::Template RoadGeneratorSettings::GetRoadForLvl(int lvl) const {
  // Leaves before the remainder below can divide by zero.
  if (roadsCollection.empty()) return {};
  // Remainder with the sign of the dividend, so levels below 1 fall outside.
  int index = (lvl - 1) % static_cast<int>(roadsCollection.size());
  if (index < 0) return {};
  return sw::Template{roadsCollection[static_cast<size_t>(index)]};
}
