// The sampling behind the leaderboard's records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/rewards/gaussian_random.h"

namespace {

// Hands out the given uniforms in order and counts them.
class ScriptedSource final : public UniformSource {
 public:
  explicit ScriptedSource(std::vector<double> values) : values_(std::move(values)) {}
  double NextDouble() override {
    // One draw more than scripted ends the test with an exception, where repeating or inventing a
    // value would hide it.
    if (drawn >= values_.size()) throw std::logic_error("scripted uniforms used up");
    return values_[drawn++];
  }
  size_t drawn = 0;

 private:
  std::vector<double> values_;
};

TEST(GaussianRandomTest, SigmaNotAboveZeroFailsNamingSigma) {
  for (float sigma : {0.0f, -1.0f}) {
    // The script is empty, so sigma has to be checked before any draw. A draw would throw a plain
    // std::logic_error, which the out_of_range handler below does not catch.
    GaussianRandom random(std::make_shared<ScriptedSource>(std::vector<double>{}));
    try {
      random.NextGaussian(0.0f, sigma);
      ADD_FAILURE() << "sigma " << sigma << " was accepted";
    } catch (const std::out_of_range& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("sigma"), std::string::npos) << message;
      EXPECT_NE(message.find("Must be greater than zero."), std::string::npos) << message;
    }
    // The four-argument form takes minimum, maximum, mean and sigma, and must refuse the same
    // sigmas.
    EXPECT_THROW(random.NextGaussian(0.0f, 1.0f, 0.5f, sigma), std::out_of_range);
  }
}

TEST(GaussianRandomTest, OnePairOfUniformsGivesTwoDeviates) {
  // u = 0.75, 0.25: x = 0.5, y = -0.5, s = 0.5, f = sqrt(-2 ln 0.5 / 0.5).
  auto source = std::make_shared<ScriptedSource>(std::vector<double>{0.75, 0.25});
  GaussianRandom random(source);
  // f is about 1.665, so the pair gives the deviates 0.833 and -0.833. With mean 10 and sigma 2
  // the two calls return about 11.67 and 8.33.
  const double f = std::sqrt(-2.0 * std::log(0.5) / 0.5);
  EXPECT_NEAR(random.NextGaussian(10.0f, 2.0f), 0.5 * f * 2.0 + 10.0, 1e-5);
  EXPECT_NEAR(random.NextGaussian(10.0f, 2.0f), -0.5 * f * 2.0 + 10.0, 1e-5);
  EXPECT_EQ(source->drawn, 2u) << "the second call uses the stored deviate";
}

TEST(GaussianRandomTest, PairsOutsideTheUnitCircleOrAtItsCentreAreDrawnAgain) {
  // (-1, -1): s = 2; (0.5, 0.5): s = 0; then (0.75, 0.25) is taken.
  auto source = std::make_shared<ScriptedSource>(std::vector<double>{0.0, 0.0, 0.5, 0.5, 0.75, 0.25});
  // A uniform u becomes 2u - 1. Pairs with s of 1 or more lie outside the circle, and s = 0 would
  // need the logarithm of 0, so both are dropped whole: three pairs, six draws.
  GaussianRandom random(source);
  const double f = std::sqrt(-2.0 * std::log(0.5) / 0.5);
  EXPECT_NEAR(random.NextGaussian(0.0f, 1.0f), 0.5 * f, 1e-5);
  EXPECT_EQ(source->drawn, 6u);
}

TEST(GaussianRandomTest, TruncatedFormRedrawsUntilInsideZeroToOneThenMapsOntoTheRange) {
  // mu 0, sigma 1: the first pair gives 0.5 f (about 0.83, kept) and -0.5 f (redrawn).
  auto source = std::make_shared<ScriptedSource>(std::vector<double>{0.75, 0.25, 0.6, 0.5});
  GaussianRandom random(source);
  const double f = std::sqrt(-2.0 * std::log(0.5) / 0.5);
  // The accepted 0.833 is a position within the range: 100 + 0.833 x 100 is about 183.3. Mean and
  // sigma thus apply to the 0 to 1 scale, not to the result.
  EXPECT_NEAR(random.NextGaussian(100.0f, 200.0f, 0.0f, 1.0f), 100.0 * (0.5 * f) + 100.0, 1e-3);
  // Next: the stored -0.83 is rejected without a draw; then x = 0.2, y = 0
  // (s = 0.04) gives 0.2 * 12.7, above 1, rejected; its stored partner 0 is
  // in range (both ends are allowed): the minimum.
  EXPECT_FLOAT_EQ(random.NextGaussian(100.0f, 200.0f, 0.0f, 1.0f), 100.0f);
  EXPECT_EQ(source->drawn, 4u);
}

TEST(GaussianRandomTest, SeededSamplingRepeatsAndStaysInRange) {
  // Each generator needs its own source with the same seed; sharing one would deal the draws out
  // between them and the sequences would differ.
  GaussianRandom a(std::make_shared<MersenneUniformSource>(42)), b(std::make_shared<MersenneUniformSource>(42));
  double sum = 0;
  for (int i = 0; i < 2000; ++i) {
    float va = a.NextGaussian(100.0f, 5000.0f, 0.3f, 0.2f);
    ASSERT_EQ(va, b.NextGaussian(100.0f, 5000.0f, 0.3f, 0.2f)) << "draw " << i;
    ASSERT_GE(va, 100.0f);
    ASSERT_LE(va, 5000.0f);
    // With mean 0.3 and sigma 0.2, values more than 1.5 sigma below the mean are redrawn but
    // hardly any at the upper end, which pulls the average up.
    sum += va;
  }
  // Truncation at 0 lifts the mean a little above 100 + 0.3 * 4900 = 1570.
  EXPECT_NEAR(sum / 2000, 1700, 120);
}

TEST(SystemRandomTest, NextFloatMapsTheUniformOntoTheRange) {
  auto source = std::make_shared<ScriptedSource>(std::vector<double>{0.0, 0.5, 0.25});
  SystemRandom random(source);
  // The result is min + u x (max - min): 0.5 gives -2 + 0.5 x 8 = 2, and 0.25 between 10 and 20
  // gives 12.5.
  EXPECT_FLOAT_EQ(random.NextFloat(-2.0f, 6.0f), -2.0f);
  EXPECT_FLOAT_EQ(random.NextFloat(-2.0f, 6.0f), 2.0f);
  EXPECT_FLOAT_EQ(random.NextFloat(10.0f, 20.0f), 12.5f);
}

TEST(MersenneUniformSourceTest, DrawsLieInTheHalfOpenUnitInterval) {
  MersenneUniformSource source(7);
  // Each starts at the opposite end of the interval, so the first draw replaces both.
  double low = 1, high = 0;
  for (int i = 0; i < 10000; ++i) {
    double u = source.NextDouble();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    low = std::min(low, u);
    high = std::max(high, u);
  }
  // Together with the next line this rules out a source that stays within a narrow band. The seed
  // is fixed, so the outcome is the same on every run.
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
}

}  // namespace
