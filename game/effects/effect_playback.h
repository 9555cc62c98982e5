// Playing an effect made of several particle systems as one.
//
//  - EffectParticles: the particle systems of an object's subtree, played,
//    cleared and asked whether they are done together
//  - OneShotEffect: plays when enabled and removes its object once all it
//    emitted has died (gate breaks: spawned fresh, never pooled)
//  - ReplayOnShowEffect: plays every time its object is shown and clears
//    when hidden (the effects carried by the camera)
// The pooled member death effect is ZombieDeathParticle (its own header).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"

namespace sw {
class GameObject;
}

class EffectParticles {
 public:
  /// Collects the particle systems of `root`'s subtree, inactive ones too.
  void Gather(const sw::GameObject& root);
  /// Starts a new cycle on each.
  void Play();
  /// Stops each and drops its live particles.
  void Clear();
  /// No system that is switched on still emits or has a live particle
  /// (true when there is none). Systems switched off never play, so they
  /// do not hold the effect up.
  bool Finished() const;
  int Count() const { return static_cast<int>(systems_.size()); }

 private:
  std::vector<sw::Ref<sw::ParticleSystem>> systems_;
};

class OneShotEffect final : public sw::Component {
 public:
  /// True once everything emitted has died and the object is on its way out.
  bool IsDone() const { return done_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  EffectParticles particles_;
  bool done_ = false;
};

class ReplayOnShowEffect final : public sw::Component {
 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  EffectParticles particles_;
};
