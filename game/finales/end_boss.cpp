/*
 * Keeps the boss's health and turns animation events into blows. The attack trigger starts the
 * animation, its blow event reaches OnAttack, and that calls the listener set through
 * SetListeners, so the blow's timing lies in the animation. Freezing cuts this chain in two
 * places, at the animator's speed and in OnAttack.
 */
#include "game/finales/end_boss.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/obstacles/health_bar.h"

sw::Animator* EndBoss::CurrentAnimator() const { return currentAnimator.Get(); }

void EndBoss::Awake() { health_ = maxHp; }

void EndBoss::Start() {
  // The template sets maxHp after the component is added; read it again here.
  health_ = maxHp;
  if (HealthBar* bar = healthBar.Get()) bar->Init(maxHp);
  if (sw::Animator* animator = currentAnimator.Get())
    animationEvents_ = animator->OnAnimationEvent.Subscribe([this](const std::string& name) {
      if (name == kBlowEventName) OnAttack();
    });
}

// Also refills the health. A value of 0 or below becomes 1.
void EndBoss::SetMaxHp(int hp) {
  maxHp = std::max(1, hp);
  health_ = maxHp;
  if (HealthBar* bar = healthBar.Get()) bar->Init(maxHp);
}

void EndBoss::SubstractHp(int value) {
  // Health 3 minus 5 gives 0, not -2. The inner max keeps the upper bound from falling below the
  // lower one, which std::clamp does not allow.
  health_ = std::clamp(health_ - value, 0, std::max(0, maxHp));
  if (HealthBar* bar = healthBar.Get()) bar->RefreshBar(static_cast<float>(health_));
}

void EndBoss::SetListeners(std::function<void()> onAttack) {
  // Calling an empty std::function throws, so a no-op takes its place and OnAttack needs no test.
  onAttackCallback_ = onAttack ? std::move(onAttack) : std::function<void()>([] {});
}

void EndBoss::PlayAttackAnimation() { SetTrigger(attackTriggerName); }
void EndBoss::PlayLoHpAnimation() { SetTrigger(loHpTriggerName); }
void EndBoss::PlayDeathAnimation() { SetTrigger(loHpTriggerName); }

void EndBoss::Freez() {
  isFreezed_ = true;
  if (sw::Animator* animator = currentAnimator.Get()) animator->speed = 0.0f;
}

void EndBoss::OnAttack() {
  if (isFreezed_) return;
  onAttackCallback_();
}

void EndBoss::SetTrigger(const std::string& name) {
  sw::Animator* animator = currentAnimator.Get();
  if (!animator) {
    sw::Log::Warning("EndBoss '" + gameObject()->name() + "': no animator for '" + name + "'");
    return;
  }
  animator->SetTrigger(name);
}
