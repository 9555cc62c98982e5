// SpikesObstacle: a plate of spikes on the road. Every crowd member that runs
// onto it dies; the plate stays and keeps killing.
#pragma once

#include "game/obstacles/player_trigger.h"

class SpikesObstacle : public ObstacleBase {
 protected:
  void OnPlayerTriggerEnter(ZombieGroupObject* ball) override;
};
