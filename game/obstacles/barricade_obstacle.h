// BarricadeObstacle: a police barricade across the road that the crowd has
// to beat down. The first member to touch it steers the crowd to a stop
// point in front of it; there the crowd stops and every member walks as a
// flock to its own spot of the fight area. Members reaching the attack area
// freeze and hit, one hit point a hit, while the soldiers behind shoot one
// random member a shot. At 0 hit points the barricade plays its destruction
// and the soldiers fall; when that clip has played it raises the
// "DestroyObject" event, and the crowd gathers again and runs on.
//
// Idle (shots harmless) -> engaged (approach, then fight) -> destroyed (no
// more hits or shots count) -> gone (crowd running, object removed after
// destroyDelayS). A crowd that dies in the fight loses the level through the
// count; the barricade then stays.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"  // CurrentAnimator() resolves a Ref<Animator> inline
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/math/vector.h"
#include "game/obstacles/player_trigger.h"

namespace sw {
class Animator;
class Collider;
class Transform;
}  // namespace sw
class HealthBar;
class Soldier;

class BarricadeObstacle : public ObstacleBase {
 public:
  /// The clip event of the destruction animation that lets the crowd run on.
  static constexpr const char* kDestroyEventName = "DestroyObject";

  // ---- template fields ----
  int hp = 10;
  sw::Ref<sw::Collider> destinationArea;  // the fight area; its world box is used, never its contacts
  sw::Ref<HealthBar> healthSlider;
  float stopOffset = 2.0f;
  float cameraZoom = 0.6f;
  std::string deathTriggerName = "Destroy";
  std::vector<sw::Ref<Soldier>> soldiers;
  sw::Template destroyParticle;  // burst of pieces when the hit points run out
  sw::Ref<sw::Transform> particlesSpawnPosition;

  int Hp() const { return hp; }
  bool WasTriggered() const { return wasTriggered_; }
  sw::Animator* CurrentAnimator() const { return currentAnimator_.Get(); }
  /// B.centre + (stopOffset + B.size + E) ⊙ D for the fight area's world box
  /// B, the crowd's half extent E and the ball's ForwardDirection D.
  static sw::Vector3 StopPoint(sw::Vector3 areaCenter, sw::Vector3 areaSize, sw::Vector3 crowdExtents,
                               sw::Vector3 forwardDirection, float stopOffset);

  /// Wired to the attack area's onZombieEnter: the member freezes and hits
  /// the barricade until the fight ends. Ignored once the barricade is down.
  void OnObjectEnterAttackArea(ZombieGroupObject* groupObject);
  /// One member's hit.
  void ReceiveAttackDamage();
  /// One soldier's shot: kills one random member of an engaged, living crowd.
  void OnSoldierShotHandler();
  /// The crowd reached the stop point: it stops and is sent into the fight.
  void OnPlayerMoveToTarget();
  /// Base behaviour, then the crowd gathers and runs on (once).
  void DestroyObject() override;

 protected:
  void Start() override;
  void OnPlayerTriggerEnter(ZombieGroupObject* ball) override;

 private:
  void StartApproach();
  void DestroyBarricade();

  sw::Ref<sw::Animator> currentAnimator_;
  std::vector<sw::ScopedConnection> shotConnections_;
  sw::ScopedConnection animationEvents_;
  bool wasTriggered_ = false;
  bool approachAsked_ = false;  // the approach waits for the ball's turn to end
  bool crowdResumed_ = false;
};
