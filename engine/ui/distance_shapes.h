// Signed distances to 2D shapes (negative inside), for pictures painted by
// code: the built-in icons, the skins' pictures. Antialiased edges come from
// the distance, so pictures stay smooth at any size.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/math/vector.h"

namespace sw::sdf {

inline float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

/// A box of half extents `half` around `c`, corners rounded by `r`.
inline float Box(Vector2 p, Vector2 c, Vector2 half, float r = 0) {
  Vector2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  Vector2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return m.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

/// A capsule from `a` to `b` of radius `r`.
inline float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float h = std::clamp(Vector2::Dot(pa, ba) / std::max(1e-8f, Vector2::Dot(ba, ba)), 0.0f, 1.0f);
  return (pa - ba * h).magnitude() - r;
}

/// A simple polygon.
inline float Polygon(Vector2 p, std::span<const Vector2> v) {
  const int n = static_cast<int>(v.size());
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    Vector2 b = w - e * std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Vector2::Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

}  // namespace sw::sdf
