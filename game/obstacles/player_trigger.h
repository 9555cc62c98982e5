// PlayerTrigger: the base of everything on the road that reacts to the crowd.
// A crowd member entering the trigger volume of the object becomes two events,
// one with the member and one with its player ball; nothing else that enters
// (the ball's own colliders, soldiers, walls) counts. Obstacles override the
// contact step and call the base first.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

class PlayerBall;
class ZombieGroupObject;

class PlayerTrigger : public sw::Component {
 public:
  // ---- template fields ----
  /// Raised on every accepted contact, then onPlayerEnter with the member's ball.
  sw::Event<ZombieGroupObject*> onZombieEnter;
  sw::Event<PlayerBall*> onPlayerEnter;
  float destroyDelayS = 0.0f;  // game seconds between DestroyObject and the object going

  sw::Event<ZombieGroupObject*>& OnZombieEnter() { return onZombieEnter; }
  sw::Event<PlayerBall*>& OnPlayerEnter() { return onPlayerEnter; }
  float DestroyDelayS() const { return destroyDelayS; }
  bool IsInteractable() const { return isInteractable_; }
  void SetIsInteractable(bool isInteractable) { isInteractable_ = isInteractable; }
  /// The player ball of the last accepted contact; null before one or once it is gone.
  PlayerBall* Player() const;

 protected:
  void OnTriggerEnter(sw::Collider* other) override;
  /// Refreshes Player and raises both events.
  virtual void OnPlayerTriggerEnter(ZombieGroupObject* ball);
  /// No further contacts; the object goes after destroyDelayS of game time
  /// (at once when it is 0).
  virtual void DestroyObject();

 private:
  sw::Routine DestroyAfterDelay(float delayS);

  sw::Ref<PlayerBall> player_;
  bool isInteractable_ = true;
};

/// The common base of the road's obstacles; adds nothing of its own.
class ObstacleBase : public PlayerTrigger {};
