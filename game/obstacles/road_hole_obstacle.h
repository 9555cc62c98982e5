// RoadHoleObstacle: a pit in the road. Members that run into it fall and are
// gone; the hole stays open for the rest of the crowd.
#pragma once

#include "game/obstacles/player_trigger.h"

class RoadHoleObstacle : public PlayerTrigger {
 protected:
  void OnPlayerTriggerEnter(ZombieGroupObject* ball) override;
};
