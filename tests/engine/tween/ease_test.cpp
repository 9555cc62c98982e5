/*
 * Checks easing curves as plain functions of t, with no engine running. A table feeds one
 * parameterised test, each row giving a curve, its value at the middle and whether it strays
 * outside 0..1. A separate test then compares In and Out curves with each other, which also covers
 * points away from the middle.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

namespace sw {
namespace {

struct EaseCase {
  const char* name;
  Ease ease;
  float atHalf;     // value at t = 0.5
  bool overshoots;  // leaves 0..1 somewhere in between
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// Input outside 0..1 must give the nearer end exactly, so t = -0.5 yields 0 and t = 1.5 yields 1,
// even for curves that overshoot in between.
TEST_P(EaseTest, EndsAreExactAndTheMiddleIsTheCurves) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
  EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-3f);
  bool outside = false;
  // Takes the 199 inner points 0.005 to 0.995; the ends are checked above.
  for (int i = 1; i < 200; ++i) {
    float v = Evaluate(c.ease, i / 200.0f);
    // The 1e-4 margin keeps rounding near 0 and 1 from counting as overshoot.
    outside = outside || v < -1e-4f || v > 1.0f + 1e-4f;
  }
  // Works both ways: a row marked true fails if its curve stays inside.
  EXPECT_EQ(outside, c.overshoots);
}

// Middles follow from the formulas: InQuad 0.5^2 = 0.25, OutQuint 1 - 0.5^5 = 0.96875. InOutBack
// passes through 0.5 yet still overshoots elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.5f, false}, EaseCase{"InSine", Ease::InSine, 0.29289f, false},
        EaseCase{"OutSine", Ease::OutSine, 0.70711f, false}, EaseCase{"InOutSine", Ease::InOutSine, 0.5f, false},
        EaseCase{"InQuad", Ease::InQuad, 0.25f, false}, EaseCase{"OutQuad", Ease::OutQuad, 0.75f, false},
        EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f, false}, EaseCase{"InCubic", Ease::InCubic, 0.125f, false},
        EaseCase{"OutCubic", Ease::OutCubic, 0.875f, false}, EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f, false},
        EaseCase{"InQuart", Ease::InQuart, 0.0625f, false}, EaseCase{"OutQuint", Ease::OutQuint, 0.96875f, false},
        EaseCase{"InExpo", Ease::InExpo, 0.03125f, false}, EaseCase{"InOutCirc", Ease::InOutCirc, 0.5f, false},
        EaseCase{"InBack", Ease::InBack, -0.0877f, true}, EaseCase{"OutBack", Ease::OutBack, 1.0877f, true},
        EaseCase{"InOutBack", Ease::InOutBack, 0.5f, true}, EaseCase{"OutElastic", Ease::OutElastic, 1.0156f, true},
        EaseCase{"InElastic", Ease::InElastic, -0.0156f, true}, EaseCase{"OutBounce", Ease::OutBounce, 0.7656f, false},
        EaseCase{"InBounce", Ease::InBounce, 0.2344f, false}, EaseCase{"InOutBounce", Ease::InOutBounce, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EaseShape, InAndOutCurvesMirrorEachOther) {
  const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},
                           {Ease::InCubic, Ease::OutCubic},   {Ease::InBack, Ease::OutBack},
                           {Ease::InBounce, Ease::OutBounce}, {Ease::InElastic, Ease::OutElastic}};
  // Mirroring means in(t) = 1 - out(1 - t). For quad at 0.3, in gives 0.09 and out(0.7) gives
  // 0.91, so both sides agree.
  for (const auto& p : pairs)
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
      EXPECT_NEAR(Evaluate(p[0], t), 1.0f - Evaluate(p[1], 1.0f - t), 1e-4f) << static_cast<int>(p[0]) << " at " << t;
}

}  // namespace
}  // namespace sw
