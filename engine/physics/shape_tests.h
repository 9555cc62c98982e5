// Internal to engine/physics: world-space shapes and the tests between them.
//
// Contacts are planar (ground plane x, z, normal a -> b); queries are 3D.
#pragma once

#include <cstdint>

#include "engine/math/vector.h"
#include "engine/physics/collider.h"

namespace sw::physics_detail {

/// A collider's shape in world space at one moment.
struct WorldShape {
  ColliderShape kind = ColliderShape::Sphere;
  float x = 0, y = 0, z = 0;  // centre; y is the middle of the height range
  float halfHeight = 0;       // the shape spans y - halfHeight .. y + halfHeight
  float r = 0;                // sphere and capsule radius
  float hx = 0, hz = 0;       // box half extents along its own x and z
  float c = 1, s = 0;         // box yaw: cos and sin

  bool circle() const { return kind != ColliderShape::Box; }
  /// Half extents of the planar axis-aligned box around the shape.
  float extentX() const;
  float extentZ() const;
};

/// Height range of a sphere's or capsule's core: the points within r of it
/// make the shape (a sphere's core is its centre).
inline void CoreSegment(const WorldShape& s, float& y0, float& y1) {
  if (s.kind == ColliderShape::Capsule) {
    y0 = s.y - s.halfHeight + s.r;
    y1 = s.y + s.halfHeight - s.r;
    if (y0 > y1) y0 = y1 = s.y;
  } else {
    y0 = y1 = s.y;
  }
}

struct PlanarContact {
  float nx = 1, nz = 0;  // unit, from a toward b
  float depth = 0;       // > 0 overlap, < 0 gap (for boxes a lower bound of the gap)
  float px = 0, pz = 0;  // a point between the two shapes
};

/// Unit direction used when two centres coincide, chosen from `seed` so that
/// a pile of bodies on one point spreads out the same way every run.
void FallbackDirection(uint32_t seed, float& nx, float& nz);

/// Planar contact of a and b (height ranges are not checked here).
void CollidePlanar(const WorldShape& a, const WorldShape& b, uint32_t seed, PlanarContact& out);

inline bool HeightsOverlap(const WorldShape& a, const WorldShape& b) {
  return a.y - a.halfHeight < b.y + b.halfHeight && b.y - b.halfHeight < a.y + a.halfHeight;
}

/// Does the shape meet the sphere (touching counts)? Exact in 3D.
bool OverlapsSphere(const WorldShape& shape, Vector3 center, float radius);

/// Ray (unit direction) against the shape; false when it misses within
/// maxDistance or starts inside the shape.
bool RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                  Vector3& normal);

}  // namespace sw::physics_detail
