/*
 * Works on references to particle systems collected once in Awake, which must come before OnEnable
 * or there would be nothing to play. Systems destroyed since then are skipped, so they neither
 * break playback nor delay the end; ones added later are not picked up.
 */
#include "game/effects/effect_playback.h"

#include "engine/core/game_object.h"

void EffectParticles::Gather(const sw::GameObject& root) {
  std::vector<sw::ParticleSystem*> found;
  root.GetComponentsInChildren(found, true);
  systems_.assign(found.begin(), found.end());
}

void EffectParticles::Play() {
  for (const auto& ref : systems_)
    if (sw::ParticleSystem* ps = ref.Get()) ps->Play();
}

void EffectParticles::Clear() {
  for (const auto& ref : systems_)
    if (sw::ParticleSystem* ps = ref.Get()) ps->Clear();
}

bool EffectParticles::Finished() const {
  for (const auto& ref : systems_) {
    const sw::ParticleSystem* ps = ref.Get();
    if (ps && ps->isActiveAndEnabled() && ps->IsPlaying()) return false;
  }
  return true;
}

void OneShotEffect::Awake() { particles_.Gather(*gameObject()); }

void OneShotEffect::OnEnable() { particles_.Play(); }

// Late, so the particle systems have had this frame's step.
void OneShotEffect::LateUpdate() {
  if (done_ || !particles_.Finished()) return;
  // Set so that a further LateUpdate before the object is gone does not ask for its removal again.
  done_ = true;
  sw::Destroy(gameObject());
}

void ReplayOnShowEffect::Awake() { particles_.Gather(*gameObject()); }

void ReplayOnShowEffect::OnEnable() { particles_.Play(); }

void ReplayOnShowEffect::OnDisable() { particles_.Clear(); }
