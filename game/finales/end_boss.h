// EndBoss: the big enemy at the end of a boss road. It keeps its hit points
// on a health bar over its head, and its blows come from its animation: the
// attack clip raises the "Blow" event at the moment the fists land, and each
// one runs the callback the end segment set. Freezing stops the animator, so
// a frozen boss stands still in its pose and deals no more blows.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace sw {
class Animator;
}
class HealthBar;

class EndBoss : public sw::Component {
 public:
  /// The clip event of the attack animation at the moment of a blow.
  static constexpr const char* kBlowEventName = "Blow";

  // ---- template fields ----
  sw::Ref<sw::Animator> currentAnimator;
  std::string loHpTriggerName = "Death";  // the low-health animation, also the death
  std::string attackTriggerName = "Attack";
  int maxHp = 10;
  sw::Ref<HealthBar> healthBar;

  int Health() const { return health_; }
  bool IsAlive() const { return health_ > 0; }
  bool IsFreezed() const { return isFreezed_; }
  sw::Animator* CurrentAnimator() const;

  /// A boss fitted to its level before the fight: maxHp and Health = hp
  /// (at least 1), and the bar shows it.
  void SetMaxHp(int hp);
  /// Health = clamp(Health - value, 0, maxHp), and the bar shows it.
  void SubstractHp(int value);
  void SetListeners(std::function<void()> onAttack);
  void PlayAttackAnimation();
  void PlayLoHpAnimation();
  void PlayDeathAnimation();
  /// Stands still for good: the animator stops and blows are ignored.
  void Freez();
  /// One blow: runs the callback unless frozen.
  void OnAttack();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetTrigger(const std::string& name);

  int health_ = 0;
  bool isFreezed_ = false;
  std::function<void()> onAttackCallback_ = [] {};
  sw::ScopedConnection animationEvents_;
};
