/*
 * Checks planar contacts and sphere overlap against values worked out by hand. Two builders make
 * the shapes, which the tests pass to CollidePlanar or OverlapsSphere. A positive depth is an
 * overlap and a negative one a gap, while the normal points from the first shape toward the
 * second.
 */
#include "engine/physics/shape_tests.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sw::physics_detail {
namespace {

// Seen from above, a capsule is a circle. halfHeight includes the round caps, so the straight core
// is shorter than it by r at each end.
WorldShape Circle(float x, float z, float r) {
  WorldShape s;
  s.kind = ColliderShape::Capsule;
  s.x = x;
  s.z = z;
  s.r = r;
  s.halfHeight = 1;
  return s;
}

WorldShape Box(float x, float z, float hx, float hz, float yawDeg = 0) {
  WorldShape s;
  s.kind = ColliderShape::Box;
  s.x = x;
  s.z = z;
  s.hx = hx;
  s.hz = hz;
  s.halfHeight = 1;
  s.c = std::cos(yawDeg * kDeg2Rad);
  s.s = std::sin(yawDeg * kDeg2Rad);
  return s;
}

TEST(PlanarContact, DepthAndNormalForEveryShapePair) {
  struct Case {
    const char* name;
    WorldShape a, b;
    float depth, nx, nz;  // normal from a toward b
  };
  // Off the corner, the nearest box point (1, 1) is (0.3, 0.4) from the centre; that distance of
  // 0.5 equals the radius, so depth is 0. With the centre inside, the nearest face is 0.2 away and
  // depth is 0.2 + 0.25 = 0.45.
  const Case cases[] = {
      {"circles apart", Circle(0, 0, 0.5f), Circle(2, 0, 0.5f), -1.0f, 1, 0},
      {"circles overlapping", Circle(0, 0, 0.5f), Circle(0, 0.6f, 0.5f), 0.4f, 0, 1},
      {"circle beside box", Circle(-1.2f, 0, 0.5f), Box(0, 0, 1, 1), 0.3f, 1, 0},
      {"box beside circle", Box(0, 0, 1, 1), Circle(0, 1.4f, 0.5f), 0.1f, 0, 1},
      {"circle centre inside box", Circle(0.8f, 0, 0.25f), Box(0, 0, 1, 2), 0.45f, -1, 0},
      {"circle off a corner", Circle(1.3f, 1.4f, 0.5f), Box(0, 0, 1, 1), 0.0f, -0.6f, -0.8f},
      {"circle beside turned box", Circle(-2, 0, 0.6f), Box(0, 0, 1, 1, 45), std::sqrt(2.0f) + 0.6f - 2.0f, 1, 0},
      {"boxes overlapping in x", Box(0, 0, 1, 1), Box(1.5f, 0.2f, 1, 1), 0.5f, 1, 0},
      {"boxes apart in z", Box(0, 0, 1, 1), Box(0, -3, 1, 1), -1.0f, 0, -1},
      {"turned box against box", Box(0, 0, 1, 1), Box(2.2f, 0, 1, 1, 45), std::sqrt(2.0f) - 1.2f, 1, 0},
  };
  for (const Case& c : cases) {
    PlanarContact out;
    CollidePlanar(c.a, c.b, 0, out);
    EXPECT_NEAR(out.depth, c.depth, 1e-4f) << c.name;
    EXPECT_NEAR(out.nx, c.nx, 1e-4f) << c.name;
    EXPECT_NEAR(out.nz, c.nz, 1e-4f) << c.name;
  }
}

// Equal centres give no direction to derive, so the integer argument selects one: the same seed
// must repeat it exactly.
TEST(PlanarContact, CoincidentCentresGetASeededDirection) {
  PlanarContact first, again, other;
  CollidePlanar(Circle(1, 1, 0.5f), Circle(1, 1, 0.5f), 7, first);
  CollidePlanar(Circle(1, 1, 0.5f), Circle(1, 1, 0.5f), 7, again);
  CollidePlanar(Circle(1, 1, 0.5f), Circle(1, 1, 0.5f), 8, other);
  EXPECT_FLOAT_EQ(first.depth, 1.0f);
  EXPECT_NEAR(first.nx * first.nx + first.nz * first.nz, 1.0f, 1e-5f);
  EXPECT_EQ(first.nx, again.nx);
  EXPECT_EQ(first.nz, again.nz);
  EXPECT_TRUE(first.nx != other.nx || first.nz != other.nz);
}

TEST(SphereQuery, TouchingCountsAndHeightMatters) {
  WorldShape capsule = Circle(0, 0, 0.5f);  // core from y -0.5 to 0.5
  EXPECT_TRUE(OverlapsSphere(capsule, {1.5f, 0, 0}, 1.0f));
  EXPECT_FALSE(OverlapsSphere(capsule, {1.6f, 0, 0}, 1.0f));
  // The core ends at y 0.5, so the distance is 1.4, within the summed radii of 1.5; from 2.1 it is
  // 1.6.
  EXPECT_TRUE(OverlapsSphere(capsule, {0, 1.9f, 0}, 1.0f));
  EXPECT_FALSE(OverlapsSphere(capsule, {0, 2.1f, 0}, 1.0f));
  WorldShape box = Box(0, 0, 1, 1, 45);
  EXPECT_TRUE(OverlapsSphere(box, {1.9f, 0, 0}, 0.5f));  // corner reaches sqrt(2)
  EXPECT_FALSE(OverlapsSphere(box, {1.95f, 0, 0}, 0.5f));
}

}  // namespace
}  // namespace sw::physics_detail
