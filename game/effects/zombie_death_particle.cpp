#include "game/effects/zombie_death_particle.h"

#include <utility>

#include "engine/core/game_object.h"

void ZombieDeathParticle::Init(StoppedCallback onStopped) {
  OnStoppedCallback = onStopped ? std::move(onStopped) : [](ZombieDeathParticle*) {};
}

void ZombieDeathParticle::Awake() { particles_.Gather(*gameObject()); }

void ZombieDeathParticle::OnEnable() {
  particles_.Play();
  playing_ = true;
}

void ZombieDeathParticle::OnDisable() {
  // Idle effects keep no particles: the next play starts clean.
  particles_.Clear();
  playing_ = false;
}

// Late, so the particle systems have had this frame's step.
void ZombieDeathParticle::LateUpdate() {
  if (!playing_ || !particles_.Finished()) return;
  gameObject()->SetActive(false);
  // The callback may hand this effect out again at once: copy it first.
  StoppedCallback callback = OnStoppedCallback;
  callback(this);
}
