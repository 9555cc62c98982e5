// The road generator's settings asset ("Settings/RoadGeneratorSettings"):
// which segment templates a level may use and how long its road may be, or
// the finished road templates of the other mode. Read-only at run time.
//
// Templates are named by their registered template names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/templates.h"

struct RoadGeneratorOptions {
  bool IsUsingSegments = true;  // build from segments (true) or use finished roads (false)
};
SW_FIELDS(RoadGeneratorOptions, IsUsingSegments)

/// One row of the unlock table.
struct RoadLvlData {
  int lvlThreshold = 10;
  int maxSegments = 5;                // length budget in road units, not a count of segments
  std::vector<std::string> segments;  // RoadSegment template names
  std::string endSegment;             // the finale of these levels; empty: the road manager's

  int LvlThreshold() const { return lvlThreshold; }
  int MaxSegments() const { return maxSegments; }
  std::vector<sw::Template> Segments() const;
};
SW_FIELDS(RoadLvlData, lvlThreshold, maxSegments, segments, endSegment)

/// The pool and the budget of one level (GetDataForLvl).
struct RoadLvlPool {
  std::vector<sw::Template> segments;
  int maxLength = 0;
  sw::Template endSegment;  // unset: the road manager's own end segment
};

struct RoadGeneratorSettings {
  static constexpr const char* kResourcePath = "Settings/RoadGeneratorSettings";

  RoadGeneratorOptions settings;
  std::vector<RoadLvlData> lvlsCollection;   // ascending thresholds
  std::vector<std::string> roadsCollection;  // Road template names, finished-road mode
  // The editor-time generator's configuration (proceduralGeneratorTool) is
  // never read by the game and is not part of this struct.

  /// The cached asset; null (after one error line) while it cannot be read.
  static const RoadGeneratorSettings* Instance();

  bool IsUsingSegments() const { return settings.IsUsingSegments; }

  /// Every row whose test passes adds its templates; the budget is the last
  /// such row's, and so is the end segment (unset when that row names none).
  /// A row passes when `lvl` is at least the threshold of the last row that
  /// passed (0 before the first).
  RoadLvlPool GetDataForLvl(int lvl) const;
  /// Road (lvl - 1) mod count; an unset template when the list is empty or
  /// the index falls outside it (lvl below 1).
  sw::Template GetRoadForLvl(int lvl) const;
};
SW_FIELDS(RoadGeneratorSettings, settings, lvlsCollection, roadsCollection)
