/*
 * Enabling registers the body with the world; disabling or destroying removes it.
 */
#include "engine/physics/rigidbody.h"

#include <cassert>

#include "engine/physics/physics_world.h"

namespace sw {

void Rigidbody::SetMass(float mass) {
  assert(mass > 0.0f && "Rigidbody mass must be above 0");
  // Without asserts, zero, negative and NaN become 1e-6, so the mass stays positive.
  mass_ = mass > 1e-6f ? mass : 1e-6f;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(*this); }
void Rigidbody::OnDestroy() { PhysicsWorld::Get().RemoveBody(*this); }

}  // namespace sw
