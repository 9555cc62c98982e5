// The physics world as game code sees it: queries, settings, statistics.
//
// The world is planar: everything stands on the road, so contacts and
// separation are resolved in the ground plane (x, z) while each shape keeps
// its height range; two shapes meet only where their height ranges overlap
// (open intervals: a capsule standing on a box's top face does not touch it).
// Spheres and capsules are upright circles in the plane; boxes turn about
// the vertical axis only. Queries and ray casts are exact in 3D.
//
// One physics step (the engine's FixedStep, after the FixedUpdate hooks):
//  1. transforms of every collider and body are read (moves made by code);
//     dynamic bodies move by their velocity;
//  2. contacts are found (broad phase on a uniform grid, then shapes);
//  3. dynamic bodies are pushed apart from each other and from solid colliders;
//  4. dynamic bodies' positions are written back to their transforms;
//  5. enter/exit hooks run, in a fixed order: every exit, then every enter,
//     each sorted by the two colliders' registration order.
// Queries between steps see the colliders where the last step left them (or
// where they were when enabled); call SyncTransforms() after moving colliders
// by code if a query in the same frame must see the move.
#pragma once

#include <limits>
#include <span>

#include "engine/math/vector.h"
#include "engine/physics/collision.h"
#include "engine/physics/layers.h"

namespace sw {

struct PhysicsSettings {
  int solverIterations = 4;     ///< separation passes per step
  float contactOffset = 0.01f;  ///< solid shapes closer than this (world units) are in contact
};

/// Figures of the last step (benchmarks, debug overlay).
struct PhysicsStats {
  int colliders = 0;
  int bodies = 0;
  int candidatePairs = 0;  ///< pairs the broad phase handed to the shape tests
  int contacts = 0;        ///< touching pairs (trigger and solid)
  int solverPairs = 0;     ///< pairs the separation looked at
  int events = 0;          ///< enter/exit transitions queued by the step
};

class Physics {
 public:
  /// Colliders on `mask` that overlap the sphere, nearest centre first, at most
  /// results.size() of them. Returns how many were written. Allocates nothing.
  static int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide);
  /// Nearest collider on `mask` hit by the ray within maxDistance. A collider
  /// that contains the origin is not hit. `direction` need not be unit length.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  /// Re-reads every collider's transform now, for queries.
  static void SyncTransforms();

  static void IgnoreLayerCollision(int a, int b, bool ignore = true) { Layers::IgnoreLayerCollision(a, b, ignore); }
  static bool GetIgnoreLayerCollision(int a, int b) { return Layers::GetIgnoreLayerCollision(a, b); }
  /// See Layers::SetLayerCollisionEvents.
  static void SetLayerCollisionEvents(int a, int b, bool enabled) { Layers::SetLayerCollisionEvents(a, b, enabled); }

  /// Live settings; Engine::Reset restores the defaults.
  static PhysicsSettings& settings();
  static const PhysicsStats& stats();
};

}  // namespace sw
