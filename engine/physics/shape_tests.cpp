/*
 * Exact shape geometry for the physics world: planar contacts between circles and upright boxes,
 * and sphere overlaps and ray casts in 3D. Box tests turn the input into the box's own frame,
 * where the box is axis-aligned, and turn the resulting normal back. Planar contacts always yield
 * a normal, a point and a signed depth, with a seed settling directions that geometry leaves open;
 * the 3D queries answer yes or no. Nothing here keeps state apart from one constant direction
 * table.
 */
#include "engine/physics/shape_tests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Index
//  - planar contacts: circle-circle, circle-box, box-box
//  - 3D queries: sphere overlap, ray casts

namespace sw::physics_detail {

// Half width along world x of the box around the turned shape. With hx = 2, hz = 1 and a quarter
// turn (c = 0, s = 1) it is 1.
float WorldShape::extentX() const { return circle() ? r : hx * std::fabs(c) + hz * std::fabs(s); }
float WorldShape::extentZ() const { return circle() ? r : hx * std::fabs(s) + hz * std::fabs(c); }

namespace {
// Box axes in the world plane: local x is (c, -s), local z is (s, c).
inline void ToBoxLocal(const WorldShape& b, float wx, float wz, float& lx, float& lz) {
  lx = wx * b.c - wz * b.s;
  lz = wx * b.s + wz * b.c;
}
inline void FromBoxLocal(const WorldShape& b, float lx, float lz, float& wx, float& wz) {
  // The transpose of ToBoxLocal's rotation, which is its inverse as long as c and s are the cosine
  // and sine of one angle.
  wx = lx * b.c + lz * b.s;
  wz = -lx * b.s + lz * b.c;
}

struct DirectionTable {
  std::array<float, 64> x, z;
  DirectionTable() {
    for (size_t i = 0; i < 64; ++i) {
      // Golden-angle steps, so neighbouring seeds point far apart.
      double a = static_cast<double>(i) * 2.39996322972865332;
      x[i] = static_cast<float>(std::cos(a));
      z[i] = static_cast<float>(std::sin(a));
    }
  }
};
}  // namespace

// Mixes the seed's high bits into the low six, which pick one of 64 unit directions. The same seed
// always gives the same direction, so results are repeatable.
void FallbackDirection(uint32_t seed, float& nx, float& nz) {
  static const DirectionTable table;
  seed ^= seed >> 16;
  seed *= 0x7feb352dU;
  seed ^= seed >> 15;
  size_t i = seed & 63u;
  nx = table.x[i];
  nz = table.z[i];
}

// ---- planar contacts -------------------------------------------------------

namespace {
void CircleCircle(const WorldShape& a, const WorldShape& b, uint32_t seed, PlanarContact& out) {
  float dx = b.x - a.x, dz = b.z - a.z;
  float d = std::sqrt(dx * dx + dz * dz);
  // Nearly coincident centres give no reliable direction, and dividing by a zero distance would
  // give NaN.
  if (d > 1e-6f) {
    out.nx = dx / d;
    out.nz = dz / d;
  } else {
    FallbackDirection(seed, out.nx, out.nz);
  }
  out.depth = a.r + b.r - d;
  // The point lies midway through the overlap. With radii 1 and centres 1.5 apart, depth is 0.5
  // and the point is 0.75 from a. For circles apart, depth is negative and the point falls
  // mid-gap.
  float along = a.r - out.depth * 0.5f;
  out.px = a.x + out.nx * along;
  out.pz = a.z + out.nz * along;
}

// Contact of a circle with a box; the normal points from the box toward the circle.
void CircleBox(const WorldShape& circle, const WorldShape& box, uint32_t seed, PlanarContact& out) {
  float lx, lz;
  ToBoxLocal(box, circle.x - box.x, circle.z - box.z, lx, lz);
  float cx = std::clamp(lx, -box.hx, box.hx);
  float cz = std::clamp(lz, -box.hz, box.hz);
  float nlx, nlz;
  // Clamp returns an inside value unchanged, so exact comparison works. A centre exactly on the
  // border also comes here, which keeps the other branch from dividing by zero.
  if (cx == lx && cz == lz) {
    // Centre inside: leave by the nearest face.
    float fx = box.hx - std::fabs(lx), fz = box.hz - std::fabs(lz);
    if (fx <= fz) {
      // A centre exactly on the middle line has no nearer side, so the seed's low bit picks one.
      nlx = lx > 0 || (lx == 0 && (seed & 1)) ? 1.0f : -1.0f;
      nlz = 0;
      cx = nlx * box.hx;
      // The circle must clear the face entirely: with hx = 2, lx = 1.5 and r = 0.5, fx is 0.5 and
      // the depth 1.
      out.depth = circle.r + fx;
    } else {
      nlx = 0;
      nlz = lz > 0 || (lz == 0 && (seed & 1)) ? 1.0f : -1.0f;
      cz = nlz * box.hz;
      out.depth = circle.r + fz;
    }
  } else {
    float dx = lx - cx, dz = lz - cz;
    float d = std::sqrt(dx * dx + dz * dz);
    nlx = dx / d;
    nlz = dz / d;
    out.depth = circle.r - d;
  }
  FromBoxLocal(box, nlx, nlz, out.nx, out.nz);
  // Halfway between the box surface and the circle's deepest point.
  float px, pz;
  FromBoxLocal(box, cx, cz, px, pz);
  out.px = (box.x + px + circle.x - out.nx * circle.r) * 0.5f;
  out.pz = (box.z + pz + circle.z - out.nz * circle.r) * 0.5f;
}

// Separating axis test over the four face normals.
void BoxBox(const WorldShape& a, const WorldShape& b, uint32_t seed, PlanarContact& out) {
  const float ax[4][2] = {{a.c, -a.s}, {a.s, a.c}, {b.c, -b.s}, {b.s, b.c}};
  float dx = b.x - a.x, dz = b.z - a.z;
  float best = std::numeric_limits<float>::infinity();
  float bnx = 1, bnz = 0;
  for (const auto& u : ax) {
    // Half the length of a's shadow on the axis u; rb is the same for b.
    float ra = a.hx * std::fabs(u[0] * a.c - u[1] * a.s) + a.hz * std::fabs(u[0] * a.s + u[1] * a.c);
    float rb = b.hx * std::fabs(u[0] * b.c - u[1] * b.s) + b.hz * std::fabs(u[0] * b.s + u[1] * b.c);
    float d = dx * u[0] + dz * u[1];
    float overlap = ra + rb - std::fabs(d);
    // The smallest overlap is the shortest way out. A negative one means a gap on that axis, so
    // the final depth is negative when the boxes are apart. On a tie the earlier axis stays, so
    // a's axes win over b's.
    if (overlap < best) {
      best = overlap;
      float sign = d > 0 || (d == 0 && (seed & 1)) ? 1.0f : -1.0f;
      bnx = u[0] * sign;
      bnz = u[1] * sign;
    }
  }
  out.nx = bnx;
  out.nz = bnz;
  out.depth = best;
  // Deepest corner of b into a, moved halfway back out.
  float bestDot = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 4; ++i) {
    float lx = (i & 1) ? b.hx : -b.hx, lz = (i & 2) ? b.hz : -b.hz;
    float wx, wz;
    FromBoxLocal(b, lx, lz, wx, wz);
    wx += b.x;
    wz += b.z;
    float dot = wx * bnx + wz * bnz;
    // Corners that tie, as on parallel faces, keep the first, so the point then sits at one end of
    // the face.
    if (dot < bestDot) {
      bestDot = dot;
      out.px = wx;
      out.pz = wz;
    }
  }
  out.px += bnx * best * 0.5f;
  out.pz += bnz * best * 0.5f;
}
}  // namespace

// The normal points from a toward b for every combination of shapes. Heights are not looked at,
// and out is filled even for shapes apart, so callers must check the depth.
void CollidePlanar(const WorldShape& a, const WorldShape& b, uint32_t seed, PlanarContact& out) {
  if (a.circle() && b.circle()) {
    CircleCircle(a, b, seed, out);
  } else if (a.circle()) {
    CircleBox(a, b, seed, out);
    out.nx = -out.nx;  // box -> circle turned into a -> b
    out.nz = -out.nz;
  } else if (b.circle()) {
    CircleBox(b, a, seed, out);
  } else {
    BoxBox(a, b, seed, out);
  }
}

// ---- 3D queries ------------------------------------------------------------

namespace {
// Capsule core segment ends (y); both equal for a sphere.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
  // Takes d as unit length, since the quadratic's leading factor is left out. From z = -5 along +z
  // at a unit sphere on the origin: b = -5, cc = 24, disc = 1, t = 4.
  Vector3 oc = o - c;
  float b = Vector3::Dot(oc, d);
  float cc = oc.sqrMagnitude() - r * r;
  if (cc < 0) return false;  // starts inside
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}
}  // namespace

// Measures from the centre to the nearest point of the box or of the capsule's core; exact
// touching counts as overlap.
bool OverlapsSphere(const WorldShape& s, Vector3 center, float radius) {
  if (s.kind == ColliderShape::Box) {
    float lx, lz;
    ToBoxLocal(s, center.x - s.x, center.z - s.z, lx, lz);
    float ly = center.y - s.y;
    float dx = lx - std::clamp(lx, -s.hx, s.hx);
    float dy = ly - std::clamp(ly, -s.halfHeight, s.halfHeight);
    float dz = lz - std::clamp(lz, -s.hz, s.hz);
    return dx * dx + dy * dy + dz * dz <= radius * radius;
  }
  float y0, y1;
  CoreSegment(s, y0, y1);
  float dx = center.x - s.x, dz = center.z - s.z;
  float dy = center.y - std::clamp(center.y, y0, y1);
  float reach = radius + s.r;
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

namespace {

// The slab test in the box's own frame; the normal is the face entered.
bool RaycastBox(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) {
  float ol[3], dl[3];
  ToBoxLocal(s, o.x - s.x, o.z - s.z, ol[0], ol[2]);
  ToBoxLocal(s, d.x, d.z, dl[0], dl[2]);
  ol[1] = o.y - s.y;
  dl[1] = d.y;
  const float h[3] = {s.hx, s.halfHeight, s.hz};
  // The comparisons are strict, so a ray starting on a face is not inside and may hit at distance
  // 0.
  if (std::fabs(ol[0]) < h[0] && std::fabs(ol[1]) < h[1] && std::fabs(ol[2]) < h[2]) return false;
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab never crosses its faces: it misses if it starts outside, else
    // the slab sets no limit.
    if (std::fabs(dl[i]) < 1e-12f) {
      if (std::fabs(ol[i]) > h[i]) return false;
      continue;
    }
    float inv = 1.0f / dl[i];
    float t0 = (-h[i] - ol[i]) * inv, t1 = (h[i] - ol[i]) * inv;
    float entrySign = -1.0f;  // entering through the -h face
    if (t0 > t1) {
      std::swap(t0, t1);
      entrySign = 1.0f;
    }
    // The last slab entered decides the hit face. With h = 1, a start at -5 and direction +1, t0 =
    // 4 and t1 = 6, and the normal faces -1.
    if (t0 > tmin) {
      tmin = t0;
      axis = i;
      sign = entrySign;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  // No axis is left for a zero direction; a negative tmin puts the box behind the start.
  if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
  distance = tmin;
  if (axis == 1) {
    normal = {0, sign, 0};
  } else {
    float nx, nz;
    FromBoxLocal(s, axis == 0 ? sign : 0.0f, axis == 2 ? sign : 0.0f, nx, nz);
    normal = {nx, 0, nz};
  }
  return true;
}

// Spheres and capsules: the core segment's cylinder side, then its end caps.
bool RaycastRound(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) {
  float best = std::numeric_limits<float>::infinity();
  float y0, y1;
  CoreSegment(s, y0, y1);
  // Inside the shape: no hit.
  {
    float dx = o.x - s.x, dz = o.z - s.z;
    float dy = o.y - std::clamp(o.y, y0, y1);
    if (dx * dx + dy * dy + dz * dz < s.r * s.r) return false;
  }
  Vector3 hitCentre;
  // Side of the capsule: the ray against the vertical cylinder around the core.
  if (y1 > y0) {
    float ox = o.x - s.x, oz = o.z - s.z;
    float a = d.x * d.x + d.z * d.z;
    // A vertical ray can't enter through the side, and a would be too small to divide by; the caps
    // handle it.
    if (a > 1e-12f) {
      float b = ox * d.x + oz * d.z;
      float cc = ox * ox + oz * oz - s.r * s.r;
      float disc = b * b - a * cc;
      if (disc >= 0) {
        float t = (-b - std::sqrt(disc)) / a;
        float y = o.y + d.y * t;
        // Hits beyond the core's ends belong to the caps. A start above or below the capsule but
        // within its radius gives a negative t here and is left to them too.
        if (t >= 0 && y >= y0 && y <= y1 && t < best) {
          best = t;
          hitCentre = {s.x, y, s.z};
        }
      }
    }
  }
  float t;
  if (RaySphere(o, d, {s.x, y0, s.z}, s.r, t) && t < best) {
    best = t;
    hitCentre = {s.x, y0, s.z};
  }
  // A sphere's two core ends coincide, so the second test is skipped.
  if (y1 > y0 && RaySphere(o, d, {s.x, y1, s.z}, s.r, t) && t < best) {
    best = t;
    hitCentre = {s.x, y1, s.z};
  }
  if (!(best < std::numeric_limits<float>::infinity()) || best > maxDistance) return false;
  distance = best;
  // The centre has the hit's own height on the side, which makes that normal horizontal; on a cap
  // it is the core's end.
  normal = (o + d * best - hitCentre).normalized();
  return true;
}

}  // namespace

// Expects a unit d, so that the distance is in world units. A start inside the shape is no hit,
// and distance and normal are written only on a hit.
bool RaycastShape(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) {
  if (s.kind == ColliderShape::Box) return RaycastBox(s, o, d, maxDistance, distance, normal);
  return RaycastRound(s, o, d, maxDistance, distance, normal);
}

}  // namespace sw::physics_detail
