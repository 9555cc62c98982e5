/*
 * Moves a crowd member in one of two ways: PhysicsStep pulls it toward its target transform while
 * canMoveToCenter_ is set, or its boid steers it to a destination. The other methods switch
 * between the two by setting that flag and the boid's own. Death is only reported to the listener,
 * which takes the member out of the crowd.
 */
#include "game/crowd/new_radial_group_object.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/shortcuts.h"
#include "game/crowd/boid_behaviour_3d.h"
#include "game/crowd/i_new_radial_group_listener.h"

sw::Collider* NewRadialGroupObject::CurrentCollider() const { return currentCollider.Get(); }
sw::Rigidbody* NewRadialGroupObject::Body() const { return body.Get(); }
BoidBehaviour3D* NewRadialGroupObject::Boid() const { return boid_.Get(); }
sw::Transform* NewRadialGroupObject::TargetPosition() const { return targetPosition_.Get(); }

void NewRadialGroupObject::Awake() { boid_ = GetComponent<BoidBehaviour3D>(); }

void NewRadialGroupObject::Init(sw::Vector3 position) { transform()->SetPosition(position); }

void NewRadialGroupObject::Init(sw::Transform* target, int index, INewRadialGroupListener* listener) {
  id_ = index;
  targetPosition_ = target;
  groupListener_ = listener;
  // Null for a listener that is no component; Listener() then returns the raw pointer unchecked,
  // so such a listener must outlive the member.
  listenerComponent_ = dynamic_cast<sw::Component*>(listener);
}

INewRadialGroupListener* NewRadialGroupObject::Listener() const {
  // A listener that is a component counts as absent once it is gone.
  if (listenerComponent_.id() && !listenerComponent_) return nullptr;
  return groupListener_;
}

// Leaves the boid as it is. Goes after DisableBoidMovement, which would clear the centre seeking
// set here.
void NewRadialGroupObject::StartMove() {
  isMove_ = true;
  canMoveToCenter_ = true;
}

void NewRadialGroupObject::Freez() {
  if (BoidBehaviour3D* b = boid_.Get()) b->SetCanMove(false);
  isMove_ = false;
  canMoveToCenter_ = false;
}

void NewRadialGroupObject::DisableBoidMovement() {
  if (BoidBehaviour3D* b = boid_.Get()) b->SetCanMove(false);
  canMoveToCenter_ = false;
}

void NewRadialGroupObject::MoveToTarget(sw::Vector3 target) {
  // Local, so the remembered place travels with the parent.
  lastGroupPosition_ = transform()->localPosition();
  if (BoidBehaviour3D* b = boid_.Get()) {
    b->SetDestinationWorld(target);
    b->SetCanMove(true);
  }
  // Otherwise PhysicsStep would pull against the boid.
  canMoveToCenter_ = false;
}

void NewRadialGroupObject::ReturnToCachedPosition() { sw::DOLocalMove(transform(), lastGroupPosition_, moveDurationS); }

void NewRadialGroupObject::DestroyObject() {
  if (INewRadialGroupListener* listener = Listener()) listener->DestroyObject(this, true);
}

// At speed 10 a step of 0.02 s covers at most 0.2 units.
void NewRadialGroupObject::PhysicsStep(float deltaTimeS) {
  if (!canMoveToCenter_) return;
  sw::Transform* target = targetPosition_.Get();
  if (!target) return;
  sw::Transform* self = transform();
  // MoveTowards lands exactly on the target when it is within one step.
  self->SetPosition(sw::Vector3::MoveTowards(self->position(), target->position(), toCenterSpeed * deltaTimeS));
}
