/*
 * Drives a ParticleEmitter from component callbacks: enabling and disabling keep the registry that
 * drawing walks up to date, and Update feeds it game time and the current transform.
 */
#include "engine/render/particle_system.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/component_registry.h"

namespace sw {

void ParticleSystem::Start() {
  if (playOnAwake) emitter_.Play();
}

void ParticleSystem::OnEnable() { ComponentRegistry<ParticleSystem>::Add(this, registryIndex_); }
void ParticleSystem::OnDisable() { ComponentRegistry<ParticleSystem>::Remove(this, registryIndex_); }

void ParticleSystem::Update() { emitter_.Update(Time::deltaTime(), transform()->position(), transform()->rotation()); }

}  // namespace sw
