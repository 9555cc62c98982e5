/*
 * Shot and PlayDeathAnimation only set animator triggers; the flash and OnShot follow from the
 * clip's event. Start subscribes once, so the animator must be assigned before it runs.
 */
#include "game/obstacles/soldier.h"

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"

void Soldier::Start() {
  if (sw::Animator* animator = currentAnimator.Get()) {
    animationEvents_ = animator->OnAnimationEvent.Subscribe([this](const std::string& name) {
      if (name != kShotEventName) return;
      PlayShootParticle();
      OnShotAnimationTrigger();
    });
  }
}

void Soldier::Shot() { SetTrigger(shotTriggerName); }

void Soldier::PlayDeathAnimation() { SetTrigger(deathPoliceName); }

void Soldier::PlayShootParticle() {
  if (sw::ParticleSystem* flash = shootParticle.Get()) flash->Play();
}

void Soldier::OnShotAnimationTrigger() { OnShot.Raise(); }

void Soldier::SetTrigger(const std::string& name) {
  // With no animator or an empty trigger name the request does nothing.
  if (sw::Animator* animator = currentAnimator.Get(); animator && !name.empty()) animator->SetTrigger(name);
}
