#include "game/obstacles/spikes_obstacle.h"

#include "engine/core/transform.h"
#include "game/crowd/zombie_group_object.h"

void SpikesObstacle::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  PlayerTrigger::OnPlayerTriggerEnter(ball);
  // A member dies once: one that touched something deadly earlier in this
  // step is no longer alive and never reaches here (see PlayerTrigger).
  if (ball) ball->Kill("spikes");
}
