// ZombieGroupObject: one unit of the crowd, the member the formation pools.
// On top of gathering and flocking it wears a random owned skin, animates
// through named animator triggers (idle, run, attack, victory), hits a
// target again and again while it fights, and dies with a sound, a burst and
// one unit less on the ball's count. Road objects recognise crowd members by
// this component.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/routines/routine.h"
#include "game/crowd/new_radial_group_object.h"

namespace sw {
class Animator;
class GameObject;
struct HumanoidLook;
}  // namespace sw
class IWalletOwner;
class PlayerBall;

class ZombieGroupObject : public NewRadialGroupObject {
 public:
  // ---- template fields ----
  sw::Ref<sw::Transform> targetLodRenderer;  // the body rig that takes the skin's look
  sw::Ref<sw::Animator> currentAnimator;
  std::string attackTriggerName = "Attack";
  std::string idleTriggerName = "Idle";
  std::string runTriggerName = "Run";
  std::string victoryTriggerName = "Victory";
  float attackDelayS = 1.5f;  // between two hits while fighting

  sw::Transform* TargetLodRenderer() const { return targetLodRenderer.Get(); }
  sw::Animator* CurrentAnimator() const;
  const std::string& AttackTriggerName() const { return attackTriggerName; }
  const std::string& IdleTriggerName() const { return idleTriggerName; }
  const std::string& RunTriggerName() const { return runTriggerName; }
  const std::string& VictoryTriggerName() const { return victoryTriggerName; }
  float AttackDelayS() const { return attackDelayS; }
  /// The ball whose count this member belongs to; set at every activation.
  PlayerBall* Parent() const;
  /// The wallet's owner (the player manager), cached at activation; null once gone.
  IWalletOwner* CachedPlayerManager() const;
  const std::optional<std::string>& LastTriggerName() const { return lastTriggerName_; }
  /// In the crowd: false from its death until the formation activates it again.
  bool IsAlive() const { return isAlive_; }

  using NewRadialGroupObject::Init;
  /// Placed, takes a random owned skin, and runs at once when the crowd already runs.
  void Init(sw::Vector3 position) override;
  void StartMove() override;
  /// One of the owned skins' looks, drawn uniformly; null when no skin is known.
  const sw::HumanoidLook* GetAvailableMesh() const;

  void PlayRunAnimation();
  void PlayIdleAnimation();
  void PlayVictorykAnimation();
  /// The attack animation and its sound; with a callback, a hit now and every
  /// attackDelayS while the member stands in the fight, ending with `target`.
  void PlayAttackAnimation(sw::GameObject* target, std::function<void()> attackCallback);

  /// Dies: back to the pool, a sound, a burst, one unit less. A second call
  /// before the member is activated again does nothing (two hazards in one step).
  void DestroyObject() override;
  /// Dies as DestroyObject does, with what killed it told to the crowd
  /// (PlayerBall::Losses): a string that lives as long as the program.
  void Kill(const char* cause) {
    cause_ = cause;
    DestroyObject();
  }
  void OnEnterHole() { Kill("hole"); }

 private:
  void SetTrigger(const std::string& name);
  static sw::Routine WaitAndAttack(sw::Ref<ZombieGroupObject> self, float waitTimeS,
                                   std::function<void()> attackCallback);

  sw::Ref<PlayerBall> parent_;
  sw::Ref<sw::Component> cachedPlayerManager_;
  sw::Routine attackRoutine_;
  std::optional<std::string> lastTriggerName_;
  bool isAlive_ = true;
  const char* cause_ = nullptr;  // what the death under way was caused by
};
