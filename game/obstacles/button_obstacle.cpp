/*
 * Each contact sets the trigger anew after the base handling; without an animator only the base
 * runs.
 */
#include "game/obstacles/button_obstacle.h"

#include "engine/anim/animator.h"

void ButtonObstacle::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  PlayerTrigger::OnPlayerTriggerEnter(ball);
  if (sw::Animator* animator = obstacleAnimator.Get()) animator->SetTrigger(triggerName);
}
