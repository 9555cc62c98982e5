// PickupBase: something on the road the crowd collects. The first member to
// touch it collects it for its ball; the pickup then takes no more contacts
// and goes after its destroy delay.
#pragma once

#include "game/obstacles/player_trigger.h"

class PickupBase : public PlayerTrigger {
 public:
  /// What collecting gives the ball.
  virtual void DoAction(PlayerBall* ball) = 0;

 protected:
  void OnPlayerTriggerEnter(ZombieGroupObject* ball) override;
};
