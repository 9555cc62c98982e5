// Reads a built road as the road solver sees it: its gate rows, lone gates,
// barricades and hazards (spikes, holes, moving bars, with the lane each
// leaves clear) in the order the crowd meets them (segment by segment, then
// along each segment), for the boss of the level and for the table's tool.
// Pickups are left out.
#pragma once

#include "game/road/road_solver.h"

class Road;

road_solver::Plan SurveyRoad(const Road& road);

/// A road met again after `retries` lost tries: its barricades are weaker
/// the way its boss is (road_solver::RetryBossHp), so a barricade the crowd
/// cannot break holds no level for long either. Before the barricades start.
void WeakenBarricades(const Road& road, int retries);
