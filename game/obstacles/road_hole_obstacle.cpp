/*
 * Tells the member it entered the hole after the base events; contacts stay open.
 */
#include "game/obstacles/road_hole_obstacle.h"

#include "engine/core/transform.h"
#include "game/crowd/zombie_group_object.h"

void RoadHoleObstacle::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  PlayerTrigger::OnPlayerTriggerEnter(ball);
  if (ball) ball->OnEnterHole();
}
