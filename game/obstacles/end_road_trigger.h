// EndRoadTrigger: the line at the end of the road where the player lets go.
// The first crowd member across it switches the ball's input off and hands
// the ball to the end segment of the current road, which runs the finale.
#pragma once

#include "game/obstacles/player_trigger.h"

class EndRoadTrigger : public PlayerTrigger {
 protected:
  void OnPlayerTriggerEnter(ZombieGroupObject* ball) override;
};
