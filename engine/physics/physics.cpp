/*
 * Forwards queries, transform syncing, settings and statistics to the one PhysicsWorld and keeps
 * no state of its own.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace sw {

int Physics::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                           QueryTriggers triggers) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, results, mask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// Returns a mutable reference, so writing to a field changes the world's own settings directly;
// stats() is const and can only be read.
PhysicsSettings& Physics::settings() { return PhysicsWorld::Get().settings; }
const PhysicsStats& Physics::stats() { return PhysicsWorld::Get().stats(); }

}  // namespace sw
