// Particle simulation without any drawing: bursts and streams of coloured
// quads or cubes with lifetime, speed, gravity and colour over life. The
// ParticleSystem component wraps one emitter; the renderer draws its output.
//
// Each emitter draws from its own random stream, so effects never disturb
// the game's shared generator (a run plays the same with or without them).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"

namespace sw {

enum class ParticleShape : uint8_t { Square, Round, Cube };

struct ParticleSettings {
  float duration = 1.0f;      // seconds of emission per cycle
  bool looping = false;       // restart the cycle when it ends (streams)
  int burstCount = 30;        // particles emitted at the start of a cycle
  float rateOverTime = 0.0f;  // particles per second during the cycle
  int maxParticles = 400;
  float startLifetime = 1.0f;      // seconds
  float lifetimeVariation = 0.3f;  // fraction, random +-
  float startSpeed = 5.0f;         // metres per second
  float speedVariation = 0.4f;
  float startSize = 0.25f;  // metres
  float sizeVariation = 0.3f;
  float endSizeFactor = 0.2f;  // size at the end of life, times the start size
  Color startColor = Color::white();
  Color startColor2 = Color::white();  // each particle starts between the two
  Color endColor = Color::white().WithAlpha(0.0f);
  float gravity = 9.81f;              // metres per second squared, pulling down
  float drag = 0.5f;                  // fraction of speed lost per second
  Vector3 direction = Vector3::up();  // emission axis in the emitter's frame
  float spreadAngle = 60.0f;          // cone half-angle in degrees (180: all around)
  float spawnRadius = 0.1f;           // particles start inside this sphere
  float spin = 360.0f;                // max degrees per second, random sign
  ParticleShape shape = ParticleShape::Square;
};

struct Particle {
  Vector3 position;  // world
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
  float rotation = 0;  // degrees about the view axis (or y for cubes)
  float spin = 0;
  float colorMix = 0;  // 0 startColor .. 1 startColor2
};

class ParticleEmitter {
 public:
  ParticleEmitter();
  explicit ParticleEmitter(const ParticleSettings& settings);

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  /// Starts a new cycle (a burst, then the stream). Live particles stay.
  void Play();
  /// Stops emitting; live particles fly out their life unless `clear`.
  void Stop(bool clear = false);
  /// True while emitting or while any particle is alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  /// True once played and everything it emitted has died.
  bool IsFinished() const { return played_ && !IsPlaying(); }

  /// Advances by `dt` seconds; new particles start at `origin` with the
  /// emitter's `rotation` applied to the emission axis.
  void Update(float dt, Vector3 origin, Quaternion rotation);

  const std::vector<Particle>& particles() const { return particles_; }
  /// Colour and size of a particle at its current age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

 private:
  void Emit(Vector3 origin, Quaternion rotation);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  Random random_;
  bool emitting_ = false;
  bool played_ = false;
  bool burstPending_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
};

}  // namespace sw
