/*
 * Decides what happens when something runs into a wall of the finale. A contact is first narrowed
 * down to the ball's own body, then the ball's speed is compared with the wall's value: the wall
 * either breaks and later destroys itself, or tells the spawner that the ball was stopped. Init
 * has to run first, since it supplies both the value and the spawner.
 */
#include "game/finales/destroyable_wall.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/text_label.h"
#include "game/crowd/player_ball.h"
#include "game/finales/wall_end_segment.h"
#include "game/finales/wall_spawner.h"
#include "game/services/audio_manager.h"
#include "game/util/utils_collections.h"
#include "game/util/utils_scene.h"

WallSpawner* DestroyableWall::CachedWallSpawned() const { return cachedWallSpawned_.Get(); }

void DestroyableWall::Init(int targetSpeed, WallSpawner* spawner) {
  cachedWallSpawned_ = spawner;
  targetSpeed_ = targetSpeed;
  if (sw::TextLabel* label = valueText.Get()) label->text = std::to_string(targetSpeed);
}

void DestroyableWall::OnCollisionEnter(const sw::Collision& collision) {
  if (isBroken_ || !collision.gameObject) return;
  // Only the ball's own body counts: the object carrying PlayerBall or the
  // body the wall finale gave it. Members live under the ball too, so
  // finding a PlayerBall above the collider is not enough.
  PlayerBall* ball = collision.gameObject->GetComponentInParent<PlayerBall>();
  if (!ball) return;
  const bool ownBody = collision.gameObject == ball->gameObject() ||
                       (collision.collider && collision.collider == WallEndSegment::FindBallBody(*ball));
  if (ownBody) OnBallHit(*ball);
}

void DestroyableWall::OnBallHit(const PlayerBall& ball) {
  if (isBroken_) return;
  // Equal is enough: a wall of 12 breaks at speed 12.0 and holds at 11.9.
  if (ball.Speed() >= static_cast<float>(targetSpeed_)) {
    BreakWall();
    return;
  }
  if (WallSpawner* spawner = cachedWallSpawned_.Get()) spawner->OnBallStop(this);
}

void DestroyableWall::BreakWall() {
  // Set before anything else, so further contacts during the delay before destruction are ignored.
  isBroken_ = true;
  // The object lives on for destroyDelayS, so the collider must go now or it would still block the
  // ball.
  if (sw::Collider* solid = collider.Get()) solid->SetEnabled(false);
  if (!breakWalls.empty()) {
    const sw::Template& pieces = GetRandomElement(breakWalls);
    sw::Transform* at = breakWallParent.Get() ? breakWallParent.Get() : transform();
    if (sw::GameObject* copy = pieces.Spawn(at)) ResetParent(copy->transform(), at, true);
  }
  if (sw::GameObject* solid = solidWallObject.Get()) solid->SetActive(false);
  if (WallSpawner* spawner = cachedWallSpawned_.Get()) spawner->OnDestroyWall(this);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioSoundByLabel(AudioLabel::WALL_BREAK);
  sw::Routines::Start(this, DestroyAfterDelay(destroyDelayS));
}

sw::Routine DestroyableWall::DestroyAfterDelay(float delayS) {
  // A delay of zero or less skips the wait.
  if (delayS > 0.0f) co_await sw::WaitSeconds(delayS);
  sw::Destroy(gameObject());
}
