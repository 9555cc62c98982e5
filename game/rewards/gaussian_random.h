// The sampling that produced the leaderboard's records (tools/leaderboard_gen
// runs it; the game itself does not): uniform floats and truncated normal
// values from a wrapped uniform generator.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

/// A source of uniform doubles in [0, 1).
class UniformSource {
 public:
  virtual ~UniformSource() = default;
  virtual double NextDouble() = 0;
};

/// A 32-bit Mersenne Twister; the same seed gives the same stream on every
/// platform (the draws do not go through the standard distributions, whose
/// results differ between standard libraries).
class MersenneUniformSource final : public UniformSource {
 public:
  static constexpr uint32_t kDefaultSeed = 5489u;
  explicit MersenneUniformSource(uint32_t seed = kDefaultSeed) : engine_(seed) {}
  /// 53 random bits from two draws, scaled into [0, 1).
  double NextDouble() override;

 private:
  std::mt19937 engine_;
};

class SystemRandom {
 public:
  /// Wraps `source`; a default-seeded Mersenne source when none is given.
  explicit SystemRandom(std::shared_ptr<UniformSource> source = nullptr);
  /// (max - min) * u + min with u uniform in [0, 1).
  float NextFloat(float min, float max);

 private:
  std::shared_ptr<UniformSource> source_;
};

class GaussianRandom {
 public:
  /// Wraps `source`; a default-seeded Mersenne source when none is given.
  explicit GaussianRandom(std::shared_ptr<UniformSource> source = nullptr);

  /// A normal deviate with mean `mu` and deviation `sigma` (Marsaglia's polar
  /// method: one accepted pair of uniforms gives two deviates, the second
  /// kept for the next call). Throws std::out_of_range naming "sigma" when
  /// `sigma` is not above zero.
  float NextGaussian(float mu, float sigma);
  /// A normal value with `mu` and `sigma` on a 0..1 scale, redrawn until it
  /// lies in [0, 1], mapped onto [min, max].
  float NextGaussian(float min, float max, float mu, float sigma);

 private:
  std::shared_ptr<UniformSource> source_;
  bool _hasDeviate = false;
  float _storedDeviate = 0.0f;
};
