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
  // A boss finale's hit points, set for each road built: this percentage of
  // the crowd the road's best choices leave to a player who starts with
  // `startUnits` members (the start the upgrades bought by then give). 0
  // keeps the boss template's own hit points.
  int bossStrength = 0;
  int startUnits = 3;
  int minBossHp = 10;  // the weakest boss a road may get

  int LvlThreshold() const { return lvlThreshold; }
  int MaxSegments() const { return maxSegments; }
  std::vector<sw::Template> Segments() const;
};
SW_FIELDS(RoadLvlData, lvlThreshold, maxSegments, segments, endSegment, bossStrength, startUnits, minBossHp)

/// The levels past the table: the last row's pool, budget and boss, growing
/// with every level by these steps, bosses on odd level numbers and walls on
/// even ones. Off while `fromLvl` is 0.
struct RoadEndlessRule {
  int fromLvl = 0;           // completed levels at which the rule takes over
  std::string bossSegment;   // the finale of odd level numbers
  std::string wallsSegment;  // of even ones
  int budgetEvery = 10;      // one more road unit every this many levels
  int maxBudget = 12;
  int strengthEvery = 10;  // one more percent of boss strength every this many levels
  int maxStrength = 90;
  int startUnitsEvery = 2;                // one more start unit every this many levels
  int poolEvery = 5;                      // one more segment joins the pool every this many levels
  std::vector<std::string> poolSegments;  // joining in this order, over and over
};
SW_FIELDS(RoadEndlessRule, fromLvl, bossSegment, wallsSegment, budgetEvery, maxBudget, strengthEvery, maxStrength,
          startUnitsEvery, poolEvery, poolSegments)

/// The pool and the budget of one level (GetDataForLvl).
struct RoadLvlPool {
  std::vector<sw::Template> segments;
  int maxLength = 0;
  sw::Template endSegment;  // unset: the road manager's own end segment
  int bossStrength = 0;     // percent of the best crowd; 0: the template's hit points
  int startUnits = 3;       // the start the boss is measured against
  int minBossHp = 10;
};

struct RoadGeneratorSettings {
  static constexpr const char* kResourcePath = "Settings/RoadGeneratorSettings";

  RoadGeneratorOptions settings;
  std::vector<RoadLvlData> lvlsCollection;   // ascending thresholds
  std::vector<std::string> roadsCollection;  // Road template names, finished-road mode
  RoadEndlessRule endless;                   // the levels past the table
  // The editor-time generator's configuration (proceduralGeneratorTool) is
  // never read by the game and is not part of this struct.

  /// The cached asset; null (after one error line) while it cannot be read.
  static const RoadGeneratorSettings* Instance();

  bool IsUsingSegments() const { return settings.IsUsingSegments; }

  /// Every row whose test passes adds its templates; the budget is the last
  /// such row's, and so is the end segment (unset when that row names none).
  /// A row passes when `lvl` is at least the threshold of the last row that
  /// passed (0 before the first). From `endless.fromLvl` on, the endless
  /// rule grows what the walk gave.
  RoadLvlPool GetDataForLvl(int lvl) const;
  /// Road (lvl - 1) mod count; an unset template when the list is empty or
  /// the index falls outside it (lvl below 1).
  sw::Template GetRoadForLvl(int lvl) const;
};
SW_FIELDS(RoadGeneratorSettings, settings, lvlsCollection, roadsCollection, endless)
