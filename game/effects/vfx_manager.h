// The effects manager: the pooled burst where a crowd member dies, the
// break effect of a destroyed gate, and the success and confetti effects
// carried by the game camera, hidden again whenever a level is rebuilt.
//
// Death effects come from a pool made at Initialize (50 inactive children
// of the manager). When more play at once than the pool holds, new ones are
// made; every effect returns to the pool when its particles have finished,
// so the pool grows to the busiest moment and never shrinks. Gate break
// effects are spawned fresh each time and remove themselves when done.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/math/vector.h"
#include "game/core/manager_singleton_base.h"
#include "game/levelflow/i_game_events.h"

class ICameraEffectsHost;
class ZombieDeathParticle;

class VFXManager : public ManagerSingletonBase<VFXManager>, public IGameEvents, public ISuccessEffects {
 public:
  /// Death effects made up front.
  static constexpr int kDeathParticlesAtStart = 50;

  // ---- template fields ----
  sw::Template zombieDeathParticle;  // the death effect: a ZombieDeathParticle at its root

  /// Base version, then fills the death effect pool.
  void Initialize() override;
  /// Base version, then finds the game camera of the scene.
  void LoadContent() override;

  /// Plays one death effect at `position` (world).
  void DoZombieDeathParticle(sw::Vector3 position);
  /// Spawns a copy of `particle` as an active child of the manager at
  /// `position` (world). The copy removes itself once its particles have
  /// finished. Returns it, or null when the template is empty or unknown.
  sw::GameObject* DoBarrierDestroyVFX(const sw::Template& particle, sw::Vector3 position);
  /// Shows the camera's success effect.
  void DoSuccessCameraVFX() override;
  /// Shows the camera's confetti effect.
  void DoConfettiVFX();

  // IGameEvents: a rebuilt level starts with neither camera effect shown.
  void LoadNextLvl() override { HideCameraVFX(); }
  void RestartLvl() override { HideCameraVFX(); }
  void StopLvlGame() override {}
  void StartLvlGame() override {}

  /// The camera found at content loading (searched again when it is gone), or null.
  ICameraEffectsHost* GameCamera();
  /// Idle death effects: inactive children of the manager.
  const std::vector<sw::Ref<ZombieDeathParticle>>& DeathParticlesPool() const { return deathParticlesPool_; }
  /// Death effects made so far, idle or playing.
  int DeathParticlesMade() const { return deathParticlesMade_; }

 private:
  ZombieDeathParticle* MakeDeathParticle();
  ZombieDeathParticle* TakeFromPool();
  void ReturnToPool(ZombieDeathParticle* particle);
  void FindGameCamera();
  void HideCameraVFX();

  std::vector<sw::Ref<ZombieDeathParticle>> deathParticlesPool_;
  int deathParticlesMade_ = 0;
  bool deathTemplateBroken_ = false;   // said once; later deaths stay silent
  sw::Ref<sw::Component> gameCamera_;  // the component that is the ICameraEffectsHost
};
