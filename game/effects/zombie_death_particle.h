// The burst played where a crowd member dies. The effects manager keeps a
// pool of them: an idle one is an inactive child of the manager; played, it
// runs its particle systems and, once everything they emitted has died,
// deactivates its own object and hands itself back through
// OnStoppedCallback.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "game/effects/effect_playback.h"

class ZombieDeathParticle final : public sw::Component {
 public:
  using StoppedCallback = std::function<void(ZombieDeathParticle*)>;

  /// Called with the effect once it has finished and deactivated itself.
  StoppedCallback OnStoppedCallback = [](ZombieDeathParticle*) {};

  /// Sets OnStoppedCallback; an empty callback is replaced by a no-op.
  void Init(StoppedCallback onStopped);
  /// Between activation and the end of its particles.
  bool IsPlaying() const { return playing_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  EffectParticles particles_;
  bool playing_ = false;
};
