#include "game/obstacles/player_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/zombie_group_object.h"

PlayerBall* PlayerTrigger::Player() const { return player_.Get(); }

void PlayerTrigger::OnTriggerEnter(sw::Collider* other) {
  if (!other || !isInteractable_) return;
  ZombieGroupObject* member = other->gameObject()->GetComponent<ZombieGroupObject>();
  // A member that died earlier in this physics step is already back in the pool.
  if (!member || !member->IsAlive()) return;
  OnPlayerTriggerEnter(member);
}

void PlayerTrigger::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  // The member's own ball: the player's current ball whenever a member can touch anything.
  player_ = ball ? ball->Parent() : nullptr;
  onZombieEnter.Raise(ball);
  onPlayerEnter.Raise(player_.Get());
}

void PlayerTrigger::DestroyObject() {
  isInteractable_ = false;
  if (destroyDelayS > 0.0f && gameObject()->activeInHierarchy()) {
    sw::Routines::Start(this, DestroyAfterDelay(destroyDelayS));
    return;
  }
  sw::Destroy(gameObject());
}

sw::Routine PlayerTrigger::DestroyAfterDelay(float delayS) {
  co_await sw::WaitSeconds(delayS);
  sw::Destroy(gameObject());
}
