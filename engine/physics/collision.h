// What the physics world hands to contact hooks and ray casts.
//
// The data is transient: valid during the hook or until the next physics
// call. Keep a Ref<Collider> if you need the collider later.
#pragma once

#include "engine/math/vector.h"

namespace sw {

class Collider;
class GameObject;
class Rigidbody;

/// A solid contact as seen from one side (OnCollisionEnter / OnCollisionExit).
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  Collider* thisCollider = nullptr;  ///< ours
  GameObject* gameObject = nullptr;  ///< the other collider's object
  Rigidbody* rigidbody = nullptr;    ///< the other collider's body, or null
  Vector3 point;                     ///< a contact point, world space
  Vector3 normal;                    ///< unit, in the ground plane, from the other collider toward ours
  float separation = 0.0f;           ///< negative while overlapping
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;  ///< surface normal at the hit, unit
  float distance = 0.0f;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

}  // namespace sw
