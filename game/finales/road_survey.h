// Reads a built road as the road solver sees it: its gate rows, lone gates,
// barricades and hazards (spikes, holes, moving bars, with the lane each
// leaves clear) in the order the crowd meets them (segment by segment, then
// along each segment), for the boss of the level and for the table's tool.
// Pickups are left out.
#pragma once

#include "game/road/road_solver.h"

class Road;

road_solver::Plan SurveyRoad(const Road& road);
