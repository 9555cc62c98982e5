// One member of the crowd formation. Gathers toward the crowd centre once per
// physics step (driven by the formation, in its list order) or, when sent to a
// target, hands its motion to its boid steering. The game's unit class extends
// it with looks, animation and death.
//
// Members are pooled: a reused member keeps the flags it had when it went
// back to the pool; only its position, activity and Init change.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/util/iid_equatable.h"

namespace sw {
class Collider;
class Rigidbody;
class Transform;
}  // namespace sw
class BoidBehaviour3D;
class INewRadialGroupListener;

class NewRadialGroupObject : public sw::Component, public IIDEquatable {
 public:
  // ---- editor fields ----
  sw::Ref<sw::Collider> currentCollider;  // its world box feeds the crowd bounds
  sw::Ref<sw::Rigidbody> body;            // pushed apart by the physics world; not driven here
  float moveDurationS = 0.15f;            // ReturnToCachedPosition
  float toCenterSpeed = 10.0f;            // centre seeking, world units per second

  sw::Collider* CurrentCollider() const;
  sw::Rigidbody* Body() const;
  BoidBehaviour3D* Boid() const;
  sw::Transform* TargetPosition() const;
  bool CanMoveToCenter() const { return canMoveToCenter_; }
  void SetCanMoveToCenter(bool value) { canMoveToCenter_ = value; }
  bool IsMove() const { return isMove_; }
  sw::Vector3 LastGroupPosition() const { return lastGroupPosition_; }

  /// The member's index in its formation's pool.
  int ID() const override { return id_; }
  bool IDEqual(int otherId) const override { return otherId == id_; }

  /// Places the member (world position) when it is taken from the pool.
  virtual void Init(sw::Vector3 position);
  /// Once, when the formation creates the member.
  virtual void Init(sw::Transform* target, int index, INewRadialGroupListener* listener);
  /// On the move, centre seeking on.
  virtual void StartMove();
  /// Stands still: no boid, no centre seeking, not on the move.
  void Freez();
  void DisableBoidMovement();
  /// Remembers the local position, then lets the boid steer toward `target` (world).
  void MoveToTarget(sw::Vector3 target);
  /// Animates the local position back to LastGroupPosition over moveDurationS.
  void ReturnToCachedPosition();
  /// Leaves the crowd through the formation, with a regroup pause.
  virtual void DestroyObject();

  /// Centre seeking for one physics step of `deltaTimeS` seconds.
  void PhysicsStep(float deltaTimeS);
  /// The same, told where `target` stands now (the whole crowd seeks one
  /// centre: its position is worked out once for all); used only when it is
  /// this member's target.
  void PhysicsStep(float deltaTimeS, const sw::Transform* target, sw::Vector3 targetPosition);

 protected:
  void Awake() override;

 private:
  INewRadialGroupListener* Listener() const;

  bool canMoveToCenter_ = true;
  sw::Ref<sw::Transform> targetPosition_;
  int id_ = -1;
  INewRadialGroupListener* groupListener_ = nullptr;
  sw::Ref<sw::Component> listenerComponent_;  // the listener as an object, when it is one
  sw::Ref<BoidBehaviour3D> boid_;
  bool isMove_ = false;
  sw::Vector3 lastGroupPosition_;
};
