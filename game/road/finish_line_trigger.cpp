/*
 * Wins the level when a member of a living ball crosses; StartEnding goes first because the score
 * is taken from the ball it stores.
 */
#include "game/road/finish_line_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/crowd/player_ball.h"
#include "game/road/end_segment.h"

void FinishLineTrigger::OnTriggerEnter(sw::Collider* other) {
  EndSegment* target = end.Get();
  if (!target || !other || target->WasResult()) return;
  PlayerBall* ball = other->gameObject()->GetComponentInParent<PlayerBall>();
  if (!ball || ball->gameObject() == other->gameObject() || !ball->IsAlive()) return;
  target->StartEnding(ball);
  target->NotifyResult(true);
}
