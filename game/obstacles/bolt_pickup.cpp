/*
 * Triggers the bolt's animation, then gives the units; a missing animator or ball skips only its
 * own step.
 */
#include "game/obstacles/bolt_pickup.h"

#include "engine/anim/animator.h"
#include "game/crowd/player_ball.h"

void BoltPickup::DoAction(PlayerBall* ball) {
  if (sw::Animator* animator = currentAnimator.Get()) animator->SetTrigger(deathTrigger);
  if (ball) ball->AddBalls(ammount);
}
