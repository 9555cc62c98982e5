/*
 * Simulates particles in one flat vector, without drawing them. Play only arms a cycle; Update
 * then moves the live particles, fires the pending burst and feeds the stream, with both going
 * through Emit, which rolls a particle's random values once at birth. Colour and size are not
 * stored per frame but worked out from age when asked for.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
// Multiplying by an odd constant maps 64-bit counters one to one, so successive emitters get
// different, widely spread seeds.
uint64_t NextEmitterSeed() {
  static uint64_t counter = 0x9a3c;
  return ++counter * 0x9e3779b97f4a7c15ull;
}
}  // namespace

ParticleEmitter::ParticleEmitter() : ParticleEmitter(ParticleSettings{}) {}

ParticleEmitter::ParticleEmitter(const ParticleSettings& settings) : settings_(settings), random_(NextEmitterSeed()) {
  particles_.reserve(static_cast<size_t>(std::max(0, settings_.maxParticles)));
}

void ParticleEmitter::Play() {
  emitting_ = true;
  played_ = true;
  burstPending_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  burstPending_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(Vector3 origin, Quaternion rotation) {
  // At the cap a particle is dropped, not queued, for bursts and streams alike.
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  const ParticleSettings& s = settings_;
  auto vary = [&](float value, float variation) { return value * (1.0f + random_.Range(-variation, variation)); };
  // Direction inside the cone around the axis: pick a cosine uniformly
  // between cos(spread) and 1 so the cone fills evenly.
  Vector3 axis = (rotation * s.direction).normalized();
  if (axis.sqrMagnitude() == 0) axis = Vector3::up();
  // A spread of 60 degrees gives cosMax 0.5, so c falls in 0.5..1; 180 gives -1, the whole sphere.
  float cosMax = std::cos(std::clamp(s.spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
  float c = random_.Range(cosMax, 1.0f);
  float sn = std::sqrt(std::max(0.0f, 1.0f - c * c));
  float phi = random_.Range(0.0f, 2.0f * kPi);
  // A cross product with a nearly parallel vector degenerates, so a steep axis uses right instead
  // of up.
  Vector3 t = std::fabs(axis.y) < 0.99f ? Vector3::Cross(axis, Vector3::up()).normalized()
                                        : Vector3::Cross(axis, Vector3::right()).normalized();
  Vector3 b = Vector3::Cross(axis, t);
  Vector3 dir = axis * c + t * (sn * std::cos(phi)) + b * (sn * std::sin(phi));

  Particle p;
  p.position = origin + random_.InsideUnitSphere() * s.spawnRadius;
  p.velocity = dir * std::max(0.0f, vary(s.startSpeed, s.speedVariation));
  // The floor keeps age / lifetime in ColorOf and SizeOf from dividing by zero.
  p.lifetime = std::max(0.05f, vary(s.startLifetime, s.lifetimeVariation));
  p.size = std::max(0.0f, vary(s.startSize, s.sizeVariation));
  p.rotation = random_.Range(0.0f, 360.0f);
  p.spin = random_.Range(-s.spin, s.spin);
  p.colorMix = random_.Value();
  particles_.push_back(p);
}

void ParticleEmitter::Update(float dt, Vector3 origin, Quaternion rotation) {
  if (dt < 0) dt = 0;
  // Age and move the live ones, removing the dead by swapping (order does
  // not matter for additive-looking confetti and keeps this O(n)).
  const float damping = std::max(0.0f, 1.0f - settings_.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The particle swapped in has not been advanced yet, so i stays put to visit it next.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= settings_.gravity * dt;
    p.velocity *= damping;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  if (!emitting_) return;
  if (burstPending_) {
    burstPending_ = false;
    for (int k = 0; k < settings_.burstCount; ++k) Emit(origin, rotation);
  }
  // Only the rest of the cycle counts: with duration 1, cycleTime_ 0.9 and dt 0.25, step is 0.1.
  float step = std::min(dt, std::max(0.0f, settings_.duration - cycleTime_));
  emitCarry_ += settings_.rateOverTime * step;
  // The fraction carries over: 20 per second at dt 0.02 adds 0.4 a frame, so the third frame
  // reaches 1.2, emits one and keeps 0.2.
  while (emitCarry_ >= 1.0f) {
    emitCarry_ -= 1.0f;
    Emit(origin, rotation);
  }
  cycleTime_ += dt;
  if (cycleTime_ >= settings_.duration) {
    if (settings_.looping) {
      cycleTime_ = 0;
      burstPending_ = settings_.burstCount > 0;
    } else {
      emitting_ = false;
    }
  }
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  Color start = Color::Lerp(settings_.startColor, settings_.startColor2, p.colorMix);
  return Color::Lerp(start, settings_.endColor, p.age / p.lifetime);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  return p.size * Lerp(1.0f, settings_.endSizeFactor, p.age / p.lifetime);
}

}  // namespace sw
