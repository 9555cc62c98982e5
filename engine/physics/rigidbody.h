// Rigidbody: makes the colliders on its object (and on children without a
// body of their own) move as one body.
//
// Dynamic bodies are pushed apart from each other and out of solid colliders
// by the world each step, and move by their velocity; rotation is locked
// upright (the world never turns a body). Kinematic bodies move only when
// code moves their transform; they push dynamic bodies and report contacts,
// also with static solid colliders.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace sw {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
  /// Share of the push between two dynamic bodies: the lighter one moves more.
  /// Must be above 0 (default 1).
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// World units per second; dynamic bodies move by it every step (there is no
  /// gravity and no drag). Ignored by kinematic bodies.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 velocity) { velocity_ = velocity; }

 private:
  friend class PhysicsWorld;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isKinematic_ = false;
  float mass_ = 1.0f;
  Vector3 velocity_;
  int32_t slot_ = -1;  // slot in the world while registered
};

}  // namespace sw
