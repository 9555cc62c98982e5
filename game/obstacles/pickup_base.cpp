/*
 * Collecting runs the base step first, so DoAction receives the current ball.
 */
#include "game/obstacles/pickup_base.h"

void PickupBase::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  PlayerTrigger::OnPlayerTriggerEnter(ball);
  DoAction(Player());
  PlayerTrigger::DestroyObject();
}
