#include "game/crowd/zombie_group_object.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/routines/routine.h"
#include "game/crowd/player_ball.h"
#include "game/effects/vfx_manager.h"
#include "game/progress/wallet_owner.h"
#include "game/services/audio_manager.h"
#include "game/skins/units_manager.h"
#include "game/util/utils_collections.h"

namespace {
// Members are spawned by the hundred in one frame; each looking the wallet's
// owner up in the whole scene made a big spawn cost the square of the crowd.
// Within a frame the owner found first is kept while it stays in the scene
// (a frame without one looks again each time).
IWalletOwner* WalletOwnerThisFrame() {
  static int64_t frame = -1;
  static sw::Ref<sw::Component> kept;
  const int64_t now = sw::Time::frameCount();
  if (frame == now) {
    sw::Component* c = kept.Get();
    if (c && !c->IsMarkedForDestroy() && c->gameObject() && c->gameObject()->activeInHierarchy() &&
        !c->gameObject()->IsMarkedForDestroy())
      if (auto* owner = dynamic_cast<IWalletOwner*>(c)) return owner;
  }
  IWalletOwner* owner = IWalletOwner::Find();
  frame = now;
  kept = owner ? dynamic_cast<sw::Component*>(owner) : nullptr;
  return owner;
}
}  // namespace

void ZombieGroupObject::Init(sw::Vector3 position) {
  NewRadialGroupObject::Init(position);
  isAlive_ = true;
  cause_ = nullptr;
  if (IWalletOwner* owner = WalletOwnerThisFrame()) cachedPlayerManager_ = dynamic_cast<sw::Component*>(owner);
  parent_ = gameObject()->GetComponentInParent<PlayerBall>();
  if (const sw::HumanoidLook* look = GetAvailableMesh())
    if (sw::Transform* rig = targetLodRenderer.Get()) sw::ApplyHumanoidLook(rig->gameObject(), *look);
  // A member added while the crowd runs joins running; one made before the
  // start keeps the animator's entry state.
  if (PlayerBall* ball = parent_.Get(); ball && ball->IsGameEnabled()) PlayRunAnimation();
}

sw::Animator* ZombieGroupObject::CurrentAnimator() const { return currentAnimator.Get(); }
PlayerBall* ZombieGroupObject::Parent() const { return parent_.Get(); }

IWalletOwner* ZombieGroupObject::CachedPlayerManager() const {
  return dynamic_cast<IWalletOwner*>(cachedPlayerManager_.Get());
}

void ZombieGroupObject::StartMove() {
  NewRadialGroupObject::StartMove();
  PlayRunAnimation();
}

// The result points into a skin definition, not into the local list, which holds only pointers.
// The empty check comes first because a random draw needs at least one element.
const sw::HumanoidLook* ZombieGroupObject::GetAvailableMesh() const {
  UnitsManager* units = UnitsManager::Instance();
  IWalletOwner* owner = CachedPlayerManager();
  if (!units || !owner) return nullptr;
  std::vector<const UnitSkinDefinition*> skins = units->GetAvailableSkins(owner->Wallet());
  if (skins.empty()) return nullptr;
  return &GetRandomElement(skins)->InGameLook();
}

void ZombieGroupObject::PlayRunAnimation() { SetTrigger(runTriggerName); }
void ZombieGroupObject::PlayIdleAnimation() { SetTrigger(idleTriggerName); }
void ZombieGroupObject::PlayVictorykAnimation() { SetTrigger(victoryTriggerName); }

void ZombieGroupObject::PlayAttackAnimation(sw::GameObject* target, std::function<void()> attackCallback) {
  SetTrigger(attackTriggerName);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioSoundByLabel(AudioLabel::PUNCH);
  if (!attackCallback) return;
  if (attackRoutine_.valid()) sw::Routines::Stop(attackRoutine_);
  attackRoutine_ =
      sw::Routines::Run(WaitAndAttack(this, attackDelayS, std::move(attackCallback)), sw::Segment::Update, target);
}

sw::Routine ZombieGroupObject::WaitAndAttack(sw::Ref<ZombieGroupObject> self, float waitTimeS,
                                             std::function<void()> attackCallback) {
  // Bound to the target: the loop ends with it. The member may die and go
  // back to the pool meanwhile, so it is re-checked after every wait: a dead
  // member never lands another hit.
  attackCallback();
  float counter = 0.0f;
  while (true) {
    ZombieGroupObject* member = self.Get();
    if (!member || !member->IsAlive() || member->IsMove()) co_return;
    PlayerBall* ball = member->Parent();
    if (!ball || !ball->IsAlive()) co_return;
    if (counter < waitTimeS) {
      counter += sw::Time::deltaTime();
      co_await sw::NextFrame();
    } else {
      counter = 0.0f;
      attackCallback();
    }
  }
}

void ZombieGroupObject::DestroyObject() {
  if (!isAlive_) return;
  isAlive_ = false;
  // Its fight ends with it (the loop also checks, in case it was started by
  // another path).
  if (attackRoutine_.valid()) sw::Routines::Stop(attackRoutine_);
  const sw::Vector3 position = transform()->position();
  NewRadialGroupObject::DestroyObject();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioSoundByLabel(AudioLabel::DEATH);
  const char* cause = cause_;
  cause_ = nullptr;
  if (PlayerBall* ball = parent_.Get()) ball->RemoveBall(cause);
  if (VFXManager* vfx = VFXManager::Instance()) vfx->DoZombieDeathParticle(position);
}

void ZombieGroupObject::SetTrigger(const std::string& name) {
  sw::Animator* animator = currentAnimator.Get();
  if (!animator) return;
  // An unconsumed older trigger must not fire after this newer one.
  if (lastTriggerName_) animator->ResetTrigger(*lastTriggerName_);
  lastTriggerName_ = name;
  animator->SetTrigger(name);
}
