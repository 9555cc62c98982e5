/*
 * Checks the random helpers on a shared generator that is seeded again before each test, so every
 * run sees the same draws. Range limits are tested over many draws, and success rates by counting
 * hits against wide bounds.
 */
#include "game/util/random_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/random.h"

namespace {

class RandomMathTest : public ::testing::Test {
 protected:
  void SetUp() override { sw::Random::Get().SetSeed(77); }
};

TEST_F(RandomMathTest, IntegerRangeExcludesTheMaximum) {
  bool sawMin = false, sawLast = false;
  for (int i = 0; i < 2000; ++i) {
    // Integer arguments still give a float result, so the test also checks that it is whole: 2 and
    // 5 must both appear, 6 never.
    float v = RandomMath::RandomRangeShared(2, 6);
    ASSERT_GE(v, 2.0f);
    ASSERT_LT(v, 6.0f);
    ASSERT_EQ(v, std::floor(v));
    sawMin |= v == 2.0f;
    sawLast |= v == 5.0f;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawLast);
  EXPECT_EQ(RandomMath::RandomRangeShared(4, 4), 4.0f);
}

TEST_F(RandomMathTest, FloatRangeStaysInside) {
  for (int i = 0; i < 2000; ++i) {
    float v = RandomMath::RandomRangeShared(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
  }
  EXPECT_EQ(RandomMath::RandomRangeShared(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomMathTest, DrawsRepeatForASeed) {
  float a = RandomMath::RandomRangeShared(0.0f, 10.0f);
  float b = RandomMath::RandomRangeShared(0, 1000);
  sw::Random::Get().SetSeed(77);
  // The calls are repeated in the same order, since each result depends on the draws before it.
  EXPECT_EQ(RandomMath::RandomRangeShared(0.0f, 10.0f), a);
  EXPECT_EQ(RandomMath::RandomRangeShared(0, 1000), b);
}

TEST_F(RandomMathTest, SuccessPercentAtTheEnds) {
  struct Case {
    int percent;
    int minSuccesses, maxSuccesses;
  };
  const Case cases[] = {
      {-10, 0, 0}, {0, 0, 0}, {25, 400, 600}, {50, 900, 1100}, {100, 1990, 2000}, {150, 2000, 2000},
  };
  for (const Case& c : cases) {
    int successes = 0;
    // At 25 percent about 500 of 2000 should succeed, and 400 to 600 pass.
    for (int i = 0; i < 2000; ++i) successes += RandomMath::IsSuccessPercent(c.percent) ? 1 : 0;
    EXPECT_GE(successes, c.minSuccesses) << c.percent;
    EXPECT_LE(successes, c.maxSuccesses) << c.percent;
  }
}

}  // namespace
