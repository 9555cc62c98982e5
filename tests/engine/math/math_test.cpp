/*
 * Checks the maths types against values worked out by hand and against identities such as an
 * inverse undoing its original. The tests do not depend on one another and share a helper that
 * compares vectors within a tolerance. Exact comparison is kept for results that must not be
 * rounded, such as a clamped end point or an untouched output.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

namespace sw {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(VectorTest, LerpClampsAndMoveTowardsNeverOvershoots) {
  // t = 2 is clamped to 1, giving 10 rather than 20.
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), (Vector3{10, 0, 0}));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1.0f), (Vector3{0, 0, 0}));
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0});
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3.0f), (Vector3{1, 0, 0}));
  // A zero vector has no direction: it stays zero instead of being divided by its length.
  EXPECT_EQ(Vector3{}.normalized(), Vector3{});
  EXPECT_NEAR((Vector3{3, 4, 0}).normalized().x, 0.6f, 1e-6f);
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
}

TEST(QuaternionTest, EulerFollowsAYUpLeftHandedFrame) {
  // Yaw 90 turns forward into right; pitch 90 turns forward into down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // Order z, x, y: the combined rotation equals qy * qx * qz.
  Quaternion q = Quaternion::Euler(30, 45, 60);
  // The rightmost factor acts first: roll 60, then pitch 30, then yaw 45.
  Quaternion composed = Quaternion::Euler(0, 45, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 60);
  ExpectNear(q * Vector3{1, 2, 3}, composed * Vector3{1, 2, 3});
}

TEST(QuaternionTest, EulerAnglesRoundTripIn0To360) {
  struct Case {
    Vector3 in, out;
  };
  // Negative angles come back plus 360, such as -90 as 270, and a full turn comes back as 0.
  const Case cases[] = {
      {{0, 90, 0}, {0, 90, 0}},   {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}},
      {{-45, 0, 0}, {315, 0, 0}}, {{0, 360, 0}, {0, 0, 0}},   {{0, 180, 0}, {0, 180, 0}},
  };
  for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f);
}

TEST(QuaternionTest, InverseUndoesAndLerpNormalises) {
  Quaternion q = Quaternion::Euler(20, 70, -10);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
  Quaternion half = Quaternion::Lerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  // A plain average of these two would have a squared length of 0.854, so the result must be
  // scaled back to 1.
  EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-5f);
  EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
  ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
}

TEST(MatrixTest, TrsInverseRoundTrip) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved to (3, 2, 3).
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
}

TEST(BoundsTest, EncapsulateGrowsToHoldPoints) {
  Bounds b({0, 0, 0}, {0, 0, 0});
  b.Encapsulate({2, 0, -1});
  b.Encapsulate({-1, 1, 0});
  ExpectNear(b.min(), {-1, 0, -1});
  ExpectNear(b.max(), {2, 1, 0});
  EXPECT_TRUE(b.Contains({0, 0.5f, -0.5f}));
  EXPECT_FALSE(b.Contains({3, 0, 0}));
}

TEST(ColorTest, ParsesHtmlAndRejectsGarbage) {
  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
  EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
  Color before = c;
  EXPECT_FALSE(Color::TryParseHtml("FF8000", c));
  EXPECT_FALSE(Color::TryParseHtml("#FF80", c));
  EXPECT_FALSE(Color::TryParseHtml("#GG8000", c));
  // A failed parse must leave the last good colour in place.
  EXPECT_EQ(c, before);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The int range leaves out its upper end, so 3, 4, 5 and 6 are the four values expected below;
    // the float range may reach its end.
    int v = a.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
    float f = a.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_EQ(seen.size(), 4u);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace sw
