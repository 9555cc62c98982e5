// Deterministic random numbers. Every draw of chance in the game goes through
// Random::Get() (seeded from --seed) or GuidSource::Get(), a separate
// stream for the GUID hashes the game draws, so the two never disturb each
// other. The generator is xoshiro128** seeded through splitmix64: the same
// seed gives the same sequence on every platform and compiler.
#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace sw {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { SetSeed(seed); }
  void SetSeed(uint64_t seed);
  uint64_t Seed() const { return seed_; }

  uint32_t NextU32();
  /// Uniform in [0, 1] inclusive of both ends.
  float Value();
  /// Uniform float in [min, max] (both ends inclusive).
  float Range(float min, float max);
  /// Uniform int in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  /// Uniform point on the unit circle's disc.
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();

  /// The game-wide generator.
  static Random& Get();

 private:
  uint64_t seed_ = 0;
  uint32_t s_[4] = {};
};

/// GUID stand-in: draws 32-bit hashes from its own stream.
class GuidSource {
 public:
  static GuidSource& Get();
  void SetSeed(uint64_t seed) { rng_.SetSeed(seed ^ 0x9e3779b97f4a7c15ull); }
  /// A signed hash, as `NewGuid().GetHashCode()` would give.
  int32_t NewGuidHash() { return static_cast<int32_t>(rng_.NextU32()); }

 private:
  Random rng_{0x6a09e667f3bcc908ull};
};

}  // namespace sw
