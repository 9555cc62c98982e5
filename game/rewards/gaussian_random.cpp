/*
 * Turns uniform doubles into uniform floats and normal deviates; wrappers that share one source
 * advance the same stream, so the order of calls decides the values each one gets.
 */
#include "game/rewards/gaussian_random.h"

#include <cmath>
#include <stdexcept>

namespace {

std::shared_ptr<UniformSource> OrDefault(std::shared_ptr<UniformSource> source) {
  return source ? std::move(source) : std::make_shared<MersenneUniformSource>();
}

}  // namespace

double MersenneUniformSource::NextDouble() {
  // Two statements fix which draw supplies the high bits; within one expression the order would be
  // unspecified.
  const uint64_t high = engine_() >> 5;  // 27 bits
  const uint64_t low = engine_() >> 6;   // 26 bits
  return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

SystemRandom::SystemRandom(std::shared_ptr<UniformSource> source) : source_(OrDefault(std::move(source))) {}

float SystemRandom::NextFloat(float min, float max) {
  return (max - min) * static_cast<float>(source_->NextDouble()) + min;
}

GaussianRandom::GaussianRandom(std::shared_ptr<UniformSource> source) : source_(OrDefault(std::move(source))) {}

float GaussianRandom::NextGaussian(float mu, float sigma) {
  if (sigma <= 0) throw std::out_of_range("sigma: Must be greater than zero.");
  // The spare deviate is stored unscaled, so it takes this call's mu and sigma, not those it was
  // drawn under.
  if (_hasDeviate) {
    _hasDeviate = false;
    return _storedDeviate * sigma + mu;
  }
  double x, y, s;
  do {
    x = 2.0 * source_->NextDouble() - 1.0;
    y = 2.0 * source_->NextDouble() - 1.0;
    // Points outside the unit circle are redrawn, and so is s = 0, where the logarithm and the
    // division break down.
    s = x * x + y * y;
  } while (s <= 0.0 || s >= 1.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  _storedDeviate = static_cast<float>(y * f);
  _hasDeviate = true;
  return static_cast<float>(x * f) * sigma + mu;
}

float GaussianRandom::NextGaussian(float min, float max, float mu, float sigma) {
  float g;
  do { g = NextGaussian(mu, sigma); } while (g < 0.0f || g > 1.0f);
  return (max - min) * g + min;
}
