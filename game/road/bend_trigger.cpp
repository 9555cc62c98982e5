/*
 * Looks for a player ball above the entering collider and passes it to the bend, which itself
 * ignores repeats from the rest of the crowd.
 */
#include "game/road/bend_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/crowd/player_ball.h"
#include "game/road/bend_segment.h"

void BendTrigger::OnTriggerEnter(sw::Collider* other) {
  BendSegment* target = bend.Get();
  if (!target || !other) return;
  sw::GameObject* entering = other->gameObject();
  PlayerBall* ball = entering->GetComponentInParent<PlayerBall>();
  if (!ball || ball->gameObject() == entering) return;
  target->OnPlayerTrigger(ball);
}
