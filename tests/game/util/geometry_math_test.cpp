/*
 * Checks the vector helpers against values worked out by hand, and the random point helper against
 * a second generator with the same seed. Because the draws are compared exactly, changing their
 * order or number breaks the test even if the points stay inside the box.
 */
#include "game/util/geometry_math.h"

#include <gtest/gtest.h>

#include "engine/math/random.h"

namespace {

TEST(GetDirectionBetweenPoins2D, UnitVectorOrZero) {
  struct Case {
    sw::Vector2 first, second, expected;
  };
  const Case cases[] = {
      {{0, 0}, {3, 4}, {0.6f, 0.8f}}, {{1, 1}, {1, -9}, {0, -1}},
      {{2, 2}, {2, 2}, {0, 0}},       {{0, 0}, {0.000001f, 0}, {0, 0}},  // closer than 0.00001
      {{0, 0}, {0.0001f, 0}, {1, 0}},
  };
  // For (0,0) to (3,4) the length is 5, which gives (0.6, 0.8). Points closer than the limit give
  // zero instead of a division by a tiny length.
  for (const Case& c : cases) {
    sw::Vector2 d = GeometryMath::GetDirectionBetweenPoins2D(c.first, c.second);
    EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
  }
}

TEST(VectorOps, AbsAndMul) {
  EXPECT_EQ(Abs({-1, 2, -3.5f}), sw::Vector3(1, 2, 3.5f));
  EXPECT_EQ(Abs({0, -0.0f, 4}), sw::Vector3(0, 0, 4));
  EXPECT_EQ(Mul({1, -2, 3}, {4, 5, -6}), sw::Vector3(4, -10, -18));
  EXPECT_EQ(Mul({1, 2, 3}, sw::Vector3::zero()), sw::Vector3::zero());
}

TEST(RandomPointInBounds, DrawsXThenYThenZInsideTheBox) {
  sw::Bounds box = sw::Bounds::FromMinMax({-2, 0, 10}, {2, 1, 30});
  sw::Random::Get().SetSeed(5);
  sw::Random reference(5);
  for (int i = 0; i < 200; ++i) {
    sw::Vector3 p = RandomPointInBounds(box);
    ASSERT_TRUE(box.Contains(p));
    float x = reference.Range(-2.0f, 2.0f);
    float y = reference.Range(0.0f, 1.0f);
    float z = reference.Range(10.0f, 30.0f);
    ASSERT_EQ(p, sw::Vector3(x, y, z)) << i;
  }
  // A box of zero size leaves one possible point, its centre.
  sw::Bounds flat({1, 2, 3}, sw::Vector3::zero());
  EXPECT_EQ(RandomPointInBounds(flat), sw::Vector3(1, 2, 3));
}

}  // namespace
