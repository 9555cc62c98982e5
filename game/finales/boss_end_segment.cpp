/*
 * Runs the boss fight as a chain of callbacks. StartEnding sends the crowd to its stop and hooks
 * BossAttack to the boss's blow; reaching the stop sends the registered members into the circle,
 * and each entry there takes a hit point. registeredZombies_ holds the members that came within
 * range, zombiesInAttackArea_ those a blow will kill, and a killed member leaves both. A win is
 * reported by the hit that empties the boss's health, a loss by an arrival that leaves the boss
 * standing with nobody registered.
 */
#include "game/finales/boss_end_segment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/sphere_collider.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/zombie_group_object.h"
#include "game/finales/end_boss.h"
#include "game/finales/road_survey.h"
#include "game/levelflow/gameplay_events.h"
#include "game/obstacles/fight_camera.h"
#include "game/road/road_generator_settings.h"
#include "game/road/road_solver.h"

namespace {

// An unset or destroyed point falls back to the given transform, which must not be null.
sw::Vector3 WorldOf(const sw::Ref<sw::Transform>& point, const sw::Transform* fallback) {
  if (const sw::Transform* t = point.Get()) return t->position();
  return fallback->position();
}

}  // namespace

PlayerBall* BossEndSegment::Player() const { return player_.Get(); }
EndBoss* BossEndSegment::TargetBoss() const { return targetBoss.Get(); }

void BossEndSegment::StartEnding(PlayerBall* player) {
  EndSegment::StartEnding(player);
  player_ = player;
  if (!player) return;

  const sw::Vector3 stop = WorldOf(firstTargetPosition, transform());
  if (IFightCamera* camera = IFightCamera::Find()) {
    // The camera slides on to stand its usual distance behind the crowd's
    // stop (or further, as zoomFactor asks): crowd and boss both in view,
    // the crowd no lower on the screen than while it ran, so clear of a
    // banner ad. Closer, the crowd would slip under the banner or behind
    // the camera and the view would end in the sky past the road.
    const sw::Vector3 target = WorldOf(attackTargetPosition, transform());
    // The heading is flattened, so the distance below is measured along the run and a height
    // difference between stop and target does not count.
    sw::Vector3 run = player->ForwardDirection();
    run.y = 0.0f;
    run = run.normalized();
    const float toTarget = std::fabs(sw::Vector3::Dot(target - stop, run));
    float zoom = zoomFactor;
    // With 10 from stop to target, a follow distance of 5 and a zoomFactor of 0.6, (10 + 5) / 10 =
    // 1.5 wins. The test above 0.01 keeps the division away from zero; below it zoomFactor stands
    // alone.
    if (toTarget > 0.01f) zoom = std::max(zoom, (toTarget + camera->FollowDistance()) / toTarget);
    // The crowd runs to its stop at its speed: the camera keeps pace with it.
    camera->DoZoomAnimation(stop, target, zoom, player->Speed(), sw::Ease::Linear);
  }

  // The callbacks below run later and may outlive the segment, so they capture a Ref and test it
  // instead of capturing this.
  sw::Ref<BossEndSegment> self = this;
  if (EndBoss* boss = targetBoss.Get())
    boss->SetListeners([self] {
      if (BossEndSegment* segment = self.Get()) segment->BossAttack();
    });

  player->MoveToDestinationZ(
      stop,
      [self] {
        if (BossEndSegment* segment = self.Get()) segment->OnMoveToFirstDestinationEnd();
      },
      sw::Quaternion::identity());

  EndBoss* boss = targetBoss.Get();
  // Equality counts: a boss of 20 against a crowd of 20 sends the request, against 21 it does not.
  if (boss && boss->maxHp >= player->BallsAmmount()) {
    if (GameplayEvents* events = GameplayEvents::Instance()) events->NotifyFreezEnemyRequest();
  }
}

void BossEndSegment::OnMoveToFirstDestinationEnd() {
  PlayerBall* player = player_.Get();
  if (!player || !player->IsAlive()) return;
  player->SetIsGameEnabled(false);
  if (NewRadialGroupDisplayer* group = player->GroupDisplayer()) group->SetCanRegroup(false);
  // Each member draws its own point, which spreads the crowd over the circle. Only members
  // registered by now are sent; one that registers later gets no target here.
  for (const sw::Ref<ZombieGroupObject>& ref : registeredZombies_)
    if (ZombieGroupObject* member = ref.Get()) member->MoveToTarget(RandomAttackPoint());
}

// The disc's second coordinate becomes world z and the height stays the centre's. With centre (0,
// 1, 50), radius 3 and disc point (0.5, -0.5) the result is (1.5, 1, 48.5). Without an area it is
// the segment's own position.
sw::Vector3 BossEndSegment::RandomAttackPoint() const {
  const sw::SphereCollider* area = attackArea.Get();
  if (!area) return transform()->position();
  const sw::Vector3 centre = area->bounds().center;
  const sw::Vector2 disc = sw::Random::Get().InsideUnitCircle();
  return {centre.x + disc.x * area->radius(), centre.y, centre.z + disc.y * area->radius()};
}

void BossEndSegment::OnAgentEnterRangeArea(ZombieGroupObject* ball) {
  if (ball) registeredZombies_.emplace_back(ball);
}

void BossEndSegment::OnAgentEnterAttackArea(ZombieGroupObject* ball) {
  EndBoss* boss = targetBoss.Get();
  // Once the boss is down, later arrivals are ignored, so they neither replay its death nor report
  // a second result.
  if (!boss || !ball || boss->Health() <= 0) return;
  if (!wasFirstZombieInRange_) {
    wasFirstZombieInRange_ = true;
    boss->PlayAttackAnimation();
  }
  boss->SubstractHp(1);

  // From here on the member is within reach of the next blow.
  zombiesInAttackArea_.emplace_back(ball);
  ball->Freez();
  sw::Ref<BossEndSegment> self = this;
  ball->PlayAttackAnimation(gameObject(), [self] {
    if (BossEndSegment* segment = self.Get()) segment->OnAgentAttackCallback();
  });

  // The win is tested first: the arrival that takes the last hit point wins even when no
  // registered member is left.
  if (boss->Health() <= 0) {
    boss->PlayDeathAnimation();
    NotifyResult(true);
  } else if (registeredZombies_.empty()) {
    NotifyResult(false);
  }
}

void BossEndSegment::OnAgentAttackCallback() {
  EndBoss* boss = targetBoss.Get();
  // Hits on a boss already down change nothing (and replay no death).
  if (!boss || !boss->IsFreezed() || !boss->IsAlive()) return;
  // Reached only with a frozen boss; an unfrozen one loses health through arrivals alone.
  boss->SubstractHp(1);
  if (boss->Health() <= 0) {
    boss->PlayDeathAnimation();
    NotifyResult(true);
  }
}

void BossEndSegment::BossAttack() {
  // Copied: a dying member may report back into the lists.
  const std::vector<sw::Ref<ZombieGroupObject>> fighting = zombiesInAttackArea_;
  for (auto it = fighting.rbegin(); it != fighting.rend(); ++it) {
    ZombieGroupObject* member = it->Get();
    if (member) member->Kill("boss");
    // For a member already destroyed this passes null, which matches every dead reference, so both
    // lists are rid of them as well.
    RemoveMember(member);
  }
  zombiesInAttackArea_.clear();
}

void BossEndSegment::RemoveMember(const ZombieGroupObject* member) {
  auto same = [member](const sw::Ref<ZombieGroupObject>& ref) { return ref.Get() == member; };
  std::erase_if(registeredZombies_, same);
  std::erase_if(zombiesInAttackArea_, same);
}

void BossEndSegment::PrepareForLevel(const Road& road, const RoadLvlPool& pool, int retries) {
  WeakenBarricades(road, retries);
  EndBoss* boss = targetBoss.Get();
  // A strength of 0 or less keeps the boss's present hit points; the barricades have been weakened
  // by then in either case.
  if (!boss || pool.bossStrength <= 0) return;
  const road_solver::Forecast forecast =
      road_solver::Solve(SurveyRoad(road), pool.startUnits, content::RegisteredCrowdCap());
  // The retry reduction is applied to the hit points already worked out from strength and minimum,
  // and SetMaxHp then allows no less than 1.
  const int hp = road_solver::RetryBossHp(road_solver::BossHpFor(forecast, pool.bossStrength, pool.minBossHp), retries);
  boss->SetMaxHp(hp);
  sw::Log::Info("[ROAD] boss with " + std::to_string(hp) + " hit points: the best choices leave " +
                std::to_string(forecast.best) + " of " + std::to_string(pool.startUnits) + ", random ones " +
                std::to_string(static_cast<int>(std::lround(forecast.randomMean))) + " on average" +
                (retries > 0 ? ", weaker after " + std::to_string(retries) + " lost tries" : std::string{}));
}

void BossEndSegment::FreezEnemy() {
  if (EndBoss* boss = targetBoss.Get()) boss->Freez();
}

void BossEndSegment::NotifySuccess(float delayS) {
  (void)delayS;  // the segment's own delay counts
  // Whoever is still registered poses, whether fighting or still walking up; members killed by a
  // blow have left this list.
  for (const sw::Ref<ZombieGroupObject>& ref : registeredZombies_)
    if (ZombieGroupObject* member = ref.Get()) {
      member->Freez();
      member->PlayVictorykAnimation();
    }
  EndSegment::NotifySuccess(successDelayS);
  for (const sw::Ref<sw::GameObject>& ref : objectsToDisable)
    if (sw::GameObject* object = ref.Get()) object->SetActive(false);
}
