// Soldier: one police shooter behind a barricade. The shooting rhythm lives
// in its animation: the shot clip raises the "Shot" event at the moment the
// gun fires, which flashes the muzzle and raises OnShot; the barricade
// decides whether the shot hits anybody.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace sw {
class Animator;
class ParticleSystem;
}  // namespace sw

class Soldier : public sw::Component {
 public:
  /// The clip event of the shot animation at the moment the gun fires.
  static constexpr const char* kShotEventName = "Shot";

  // ---- template fields ----
  sw::Ref<sw::Animator> currentAnimator;
  std::string shotTriggerName = "Shoot";
  std::string deathPoliceName = "Death";
  sw::Ref<sw::ParticleSystem> shootParticle;  // the muzzle flash
  sw::Event<> OnShot;

  sw::Animator* CurrentAnimator() const { return currentAnimator.Get(); }

  /// Starts a shot animation (its event does the rest).
  void Shot();
  void PlayDeathAnimation();
  void PlayShootParticle();
  /// Raises OnShot.
  void OnShotAnimationTrigger();

 protected:
  void Start() override;

 private:
  void SetTrigger(const std::string& name);

  sw::ScopedConnection animationEvents_;
};
