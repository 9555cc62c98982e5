/*
 * Plays short effects as children of the manager and switches the camera's two effects on and off.
 * A death effect circulates: it is taken from the pool, or made when the pool has none, placed,
 * activated, and handed back through the callback given to it when it was made. The pool lists
 * idle effects only, so taking one removes its entry.
 */
#include "game/effects/vfx_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/effects/camera_effects_host.h"
#include "game/effects/effect_playback.h"
#include "game/effects/zombie_death_particle.h"

namespace {
void SetShown(sw::GameObject* effect, bool shown) {
  if (effect) effect->SetActive(shown);
}
}  // namespace

void VFXManager::Initialize() {
  ManagerSingletonBase::Initialize();
  // Tests the number made, not the pool's size: with every effect out playing the pool is empty,
  // yet a second call must not fill it again.
  if (deathParticlesMade_ > 0) return;  // filled already
  deathParticlesPool_.reserve(kDeathParticlesAtStart);
  for (int i = 0; i < kDeathParticlesAtStart; ++i) {
    ZombieDeathParticle* particle = MakeDeathParticle();
    if (!particle) break;
    deathParticlesPool_.emplace_back(particle);
  }
}

void VFXManager::LoadContent() {
  ManagerSingletonBase::LoadContent();
  FindGameCamera();
}

// The new effect is in no list yet: the caller either pools it or plays it. After the first
// failure deathTemplateBroken_ makes later calls return null at once, without another log line.
ZombieDeathParticle* VFXManager::MakeDeathParticle() {
  if (deathTemplateBroken_) return nullptr;
  if (!zombieDeathParticle.IsSet()) {
    sw::Log::Warning("VFXManager: no death effect template; crowd members die without an effect");
    deathTemplateBroken_ = true;
    return nullptr;
  }
  sw::GameObject* go = zombieDeathParticle.Spawn(transform());
  if (!go) {
    deathTemplateBroken_ = true;  // the template registry said which name
    return nullptr;
  }
  auto* particle = go->GetComponent<ZombieDeathParticle>();
  if (!particle) {
    sw::Log::Error("VFXManager: death effect template " + zombieDeathParticle.name +
                   " has no ZombieDeathParticle; crowd members die without an effect");
    sw::Destroy(go);
    deathTemplateBroken_ = true;
    return nullptr;
  }
  go->SetActive(false);
  // Holds a Ref, not a bare pointer, so an effect that finishes after the manager is gone calls
  // nothing.
  particle->Init([self = sw::Ref<VFXManager>(this)](ZombieDeathParticle* stopped) {
    if (VFXManager* manager = self.Get()) manager->ReturnToPool(stopped);
  });
  ++deathParticlesMade_;
  return particle;
}

// Entries whose effect has been destroyed are dropped on the way: from [A, gone] the first round
// discards the dead entry and the second returns A.
ZombieDeathParticle* VFXManager::TakeFromPool() {
  while (!deathParticlesPool_.empty()) {
    ZombieDeathParticle* particle = deathParticlesPool_.back().Get();
    deathParticlesPool_.pop_back();
    if (particle) return particle;
  }
  return nullptr;
}

void VFXManager::ReturnToPool(ZombieDeathParticle* particle) {
  if (particle) deathParticlesPool_.emplace_back(particle);
}

void VFXManager::DoZombieDeathParticle(sw::Vector3 position) {
  ZombieDeathParticle* particle = TakeFromPool();
  if (!particle) particle = MakeDeathParticle();
  if (!particle) return;
  // The position comes first because activation runs OnEnable, which starts the particles.
  particle->transform()->SetPosition(position);
  particle->gameObject()->SetActive(true);
}

sw::GameObject* VFXManager::DoBarrierDestroyVFX(const sw::Template& particle, sw::Vector3 position) {
  if (!particle.IsSet()) return nullptr;
  sw::GameObject* go = particle.Spawn(transform());
  if (!go) return nullptr;
  go->transform()->SetPosition(position);
  // Whatever the template holds, the copy must not outlive its particles.
  if (!go->GetComponent<OneShotEffect>()) go->AddComponent<OneShotEffect>();
  go->SetActive(true);
  return go;
}

void VFXManager::DoSuccessCameraVFX() {
  if (ICameraEffectsHost* camera = GameCamera()) SetShown(camera->SuccessVfx(), true);
}

void VFXManager::DoConfettiVFX() {
  if (ICameraEffectsHost* camera = GameCamera()) SetShown(camera->ConfettiVfx(), true);
}

void VFXManager::HideCameraVFX() {
  if (ICameraEffectsHost* camera = GameCamera()) {
    SetShown(camera->ConfettiVfx(), false);
    SetShown(camera->SuccessVfx(), false);
  }
}

ICameraEffectsHost* VFXManager::GameCamera() {
  // The reference holds a component, so the interface is reached by a cast; a null reference casts
  // to null and leads to a new search.
  if (auto* camera = dynamic_cast<ICameraEffectsHost*>(gameCamera_.Get())) return camera;
  FindGameCamera();
  return dynamic_cast<ICameraEffectsHost*>(gameCamera_.Get());
}

void VFXManager::FindGameCamera() {
  gameCamera_ = dynamic_cast<sw::Component*>(sw::Listed<ICameraEffectsHost>::FirstActive());
}
