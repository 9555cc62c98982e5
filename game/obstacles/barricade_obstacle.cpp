#include "game/obstacles/barricade_obstacle.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/zombie_group_object.h"
#include "game/effects/vfx_manager.h"
#include "game/obstacles/fight_camera.h"
#include "game/obstacles/health_bar.h"
#include "game/obstacles/soldier.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/util/geometry_math.h"
#include "game/util/utils_collections.h"

namespace {

// Without a collider the result is a box of zero size at the fallback's position, so the stop
// point and the members' targets are still defined.
sw::Bounds AreaBounds(const sw::Collider* area, const sw::Transform* fallback) {
  if (area) return area->bounds();
  return sw::Bounds(fallback->position(), sw::Vector3::zero());
}

}  // namespace

// Uses the area's full size but the crowd's half extent, multiplied per axis by the direction.
// With centre x = 20, size 3, extent 1.5, offset 2 and direction (1, 0, 0) the reach is 6.5 and
// the stop is x = 26.5; axes where the direction is 0 keep the centre's coordinate.
sw::Vector3 BarricadeObstacle::StopPoint(sw::Vector3 areaCenter, sw::Vector3 areaSize, sw::Vector3 crowdExtents,
                                         sw::Vector3 forwardDirection, float stopOffset) {
  const sw::Vector3 reach = sw::Vector3::one() * stopOffset + areaSize + crowdExtents;
  return areaCenter + Mul(reach, forwardDirection);
}

// Both handlers capture this, so their connections are kept in members that disconnect when the
// barricade goes away.
void BarricadeObstacle::Start() {
  currentAnimator_ = gameObject()->GetComponent<sw::Animator>();
  if (sw::Animator* animator = currentAnimator_.Get()) {
    animationEvents_ = animator->OnAnimationEvent.Subscribe([this](const std::string& name) {
      if (name == kDestroyEventName) DestroyObject();
    });
  }
  if (HealthBar* bar = healthSlider.Get()) bar->Init(hp);
  for (const sw::Ref<Soldier>& ref : soldiers)
    if (Soldier* soldier = ref.Get())
      shotConnections_.emplace_back(soldier->OnShot.Subscribe([this] { OnSoldierShotHandler(); }));
}

void BarricadeObstacle::OnPlayerTriggerEnter(ZombieGroupObject* ball) {
  PlayerTrigger::OnPlayerTriggerEnter(ball);
  if (wasTriggered_ || approachAsked_) return;
  PlayerBall* player = Player();
  if (!player) return;
  // A crowd wider than the road reaches a barricade just past a bend before
  // the ball has turned: the approach is worked out from the turned ball.
  approachAsked_ = true;
  sw::Ref<BarricadeObstacle> self = this;
  player->AfterTurn([self] {
    if (BarricadeObstacle* barricade = self.Get(); barricade && !barricade->wasTriggered_) barricade->StartApproach();
  });
}

// Returns before wasTriggered_ is set when there is no player, so a later contact can try again.
// Input and regrouping are switched off before the crowd is measured and moved.
void BarricadeObstacle::StartApproach() {
  PlayerBall* player = Player();
  if (!player) return;
  player->SetInputEnabled(false);
  NewRadialGroupDisplayer* group = player->GroupDisplayer();
  if (group) group->SetCanRegroup(false);

  const sw::Bounds area = AreaBounds(destinationArea.Get(), transform());
  const sw::Vector3 crowdExtents = group ? group->CurrentGroupBounds().CachedBounds().extents : sw::Vector3::zero();
  const sw::Vector3 stop = StopPoint(area.center, area.size(), crowdExtents, player->ForwardDirection(), stopOffset);
  // The ball arrives later, when the barricade may no longer exist, so the callback holds a Ref
  // and checks it instead of capturing this.
  sw::Ref<BarricadeObstacle> self = this;
  player->MoveToDestinationZ(
      stop,
      [self] {
        if (BarricadeObstacle* barricade = self.Get()) barricade->OnPlayerMoveToTarget();
      },
      sw::Quaternion::identity());
  // Shots test this same flag, so soldiers can already kill members during the approach, before
  // the crowd has stopped.
  wasTriggered_ = true;
}

void BarricadeObstacle::OnPlayerMoveToTarget() {
  PlayerBall* player = Player();
  if (!player) return;
  player->SetIsGameEnabled(false);

  if (IFightCamera* camera = IFightCamera::Find()) {
    // The interface gives no position, so the zoom's start is read by casting to the component
    // behind it; if that fails the zoom starts from the origin.
    auto* cameraComponent = dynamic_cast<sw::Component*>(camera);
    const sw::Vector3 from = cameraComponent ? cameraComponent->transform()->position() : sw::Vector3::zero();
    sw::Collider* area = destinationArea.Get();
    const sw::Vector3 to = area ? area->transform()->position() : transform()->position();
    camera->DoZoomAnimation(from, to, cameraZoom, player->Speed());
  }

  const sw::Bounds bounds = AreaBounds(destinationArea.Get(), transform());
  if (NewRadialGroupDisplayer* group = player->GroupDisplayer()) {
    for (const sw::Ref<NewRadialGroupObject>& ref : group->SpawnedObjects())
      if (NewRadialGroupObject* member = ref.Get()) member->MoveToTarget(RandomPointInBounds(bounds));
  }
  // Already set on the usual path through StartApproach; setting it here covers a direct call of
  // this public method.
  wasTriggered_ = true;
}

void BarricadeObstacle::OnObjectEnterAttackArea(ZombieGroupObject* groupObject) {
  if (!IsInteractable() || !groupObject) return;
  groupObject->Freez();
  sw::Ref<BarricadeObstacle> self = this;
  groupObject->PlayAttackAnimation(gameObject(), [self] {
    if (BarricadeObstacle* barricade = self.Get()) barricade->ReceiveAttackDamage();
  });
}

// Attack callbacks may still arrive after the last hit point is gone. With hp = 1 the next hit
// gives 0 and destroys the barricade; one more stays at 0 and does nothing further, because
// DestroyBarricade has already cleared IsInteractable.
void BarricadeObstacle::ReceiveAttackDamage() {
  hp = std::max(0, hp - 1);
  if (HealthBar* bar = healthSlider.Get()) bar->RefreshBar(static_cast<float>(hp));
  if (hp <= 0 && IsInteractable()) DestroyBarricade();
}

void BarricadeObstacle::OnSoldierShotHandler() {
  if (!wasTriggered_) return;  // an idle barricade's shots are for show
  PlayerBall* player = Player();
  if (!player || !player->IsAlive()) return;
  NewRadialGroupDisplayer* group = player->GroupDisplayer();
  if (!group) return;
  // Any member of the crowd, not only one near the barricade.
  const sw::Ref<NewRadialGroupObject> victim = GetRandomElement(group->SpawnedObjects());
  if (auto* member = dynamic_cast<ZombieGroupObject*>(victim.Get())) member->Kill("barricade");
}

void BarricadeObstacle::DestroyBarricade() {
  SetIsInteractable(false);
  // The fight is over: every member stands where it is until the crowd runs
  // on. Members still walking up would otherwise reach the fight strip with
  // nothing left to stop them there, and the flock's push would throw them
  // across the road and far ahead (into the finale's trigger) while the
  // wreck falls.
  if (PlayerBall* player = Player())
    if (NewRadialGroupDisplayer* group = player->GroupDisplayer())
      for (const sw::Ref<NewRadialGroupObject>& ref : group->SpawnedObjects())
        if (NewRadialGroupObject* member = ref.Get()) member->Freez();
  for (const sw::Ref<Soldier>& ref : soldiers)
    if (Soldier* soldier = ref.Get()) soldier->PlayDeathAnimation();
  shotConnections_.clear();  // disconnects: the soldiers' last shots hit nobody

  // Our own addition to the barricade's fall: a burst of pieces, the wall's
  // crash and a short vibration, so the win of a fight reads as clearly as a
  // broken finale wall. They play once, here, and change no rule of the
  // fight; drop these three lines to get the bare destruction clip back.
  if (VFXManager* vfx = VFXManager::Instance()) {
    sw::Transform* at = particlesSpawnPosition.Get();
    vfx->DoBarrierDestroyVFX(destroyParticle, at ? at->position() : transform()->position());
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioSoundByLabel(AudioLabel::WALL_BREAK);
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->TryVibrate(haptics->GateAmplitude());

  // The destruction clip raises DestroyObject when it has played. Without a
  // clip to play the crowd would wait forever, so it runs on at once.
  sw::Animator* animator = currentAnimator_.Get();
  const bool canPlay = animator && animator->enabled() && animator->controller() &&
                       animator->controller()->FindTrigger(deathTriggerName) >= 0;
  if (canPlay) {
    animator->SetTrigger(deathTriggerName);
    return;
  }
  sw::Log::Warning("BarricadeObstacle '" + gameObject()->name() + "': no destruction clip on '" + deathTriggerName +
                   "'; the crowd runs on at once");
  DestroyObject();
}

// Reached from the clip event or directly from DestroyBarricade; the flag makes a second call
// harmless. The base part runs even when the crowd is dead, so only the restart is skipped.
void BarricadeObstacle::DestroyObject() {
  if (crowdResumed_) return;
  crowdResumed_ = true;
  PlayerTrigger::DestroyObject();

  PlayerBall* player = Player();
  if (!player || !player->IsAlive()) return;  // a lost level keeps the crowd where it fell
  NewRadialGroupDisplayer* group = player->GroupDisplayer();
  if (group) group->RefreshObjectsPositions();
  // Positions are refreshed before the ball moves, and regrouping, blocked since StartApproach, is
  // allowed again only afterwards.
  player->StartMove();
  if (group) group->SetCanRegroup(true);
  if (IFightCamera* camera = IFightCamera::Find()) camera->SetIsFollowObject(true);
}
