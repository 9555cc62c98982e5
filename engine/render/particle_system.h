// ParticleSystem: a ParticleEmitter at its object's transform, advanced by
// game time in Update, drawn by the render system. Simulates headless too,
// so IsPlaying() and isFinished() mean the same in every run mode.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/particle_emitter.h"

namespace sw {

class ParticleSystem final : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(const ParticleSettings& settings) : emitter_(settings) {}

  bool playOnAwake = false;  // Play() before the first Update (may be set after AddComponent)

  ParticleSettings& settings() { return emitter_.settings(); }
  void Play() { emitter_.Play(); }
  /// Stops emitting; live particles finish their flight unless `clear`.
  void Stop(bool clear = false) { emitter_.Stop(clear); }
  void Clear() { emitter_.Stop(true); }
  bool IsPlaying() const { return emitter_.IsPlaying(); }
  bool IsEmitting() const { return emitter_.IsEmitting(); }
  /// Played once and everything it emitted has died.
  bool isFinished() const { return emitter_.IsFinished(); }
  int particleCount() const { return static_cast<int>(emitter_.particles().size()); }
  const ParticleEmitter& emitter() const { return emitter_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <typename T>
  friend class ComponentRegistry;
  ParticleEmitter emitter_;
  int32_t registryIndex_ = -1;
};

}  // namespace sw
