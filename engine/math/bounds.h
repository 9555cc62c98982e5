// Axis-aligned box given by centre and extents (half sizes).
#pragma once

#include "engine/math/vector.h"

namespace sw {

// An axis-aligned box kept as centre and half size, with its corners and full size worked out on
// demand. Encapsulate goes through the corners and rebuilds both fields with SetMinMax, while the
// constructor takes a full size and halves it.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  static Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  // Needs mn <= mx on each axis; otherwise an extent turns negative and Contains rejects every
  // point.
  void SetMinMax(Vector3 mn, Vector3 mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }

  /// Grows the box so it holds `point`.
  void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
  void Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
  }
  /// Grows the size (not the extents) by `amount` on every axis.
  void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
  bool Contains(Vector3 p) const {
    Vector3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  // Boxes meet only if their ranges overlap on all three axes; touching faces count.
  bool Intersects(const Bounds& o) const {
    Vector3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  // Clamps each axis on its own, so a point already inside comes back unchanged.
  Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace sw
