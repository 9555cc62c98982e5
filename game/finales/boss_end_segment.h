// BossEndSegment: the end of a road guarded by a boss. When the crowd
// reaches the end trigger it slides to a stop point in front of the boss and
// stops there; every member that came within range walks into the fight
// circle around the boss. Each arrival costs the boss a hit point, and the
// first one starts the boss swinging: every blow wipes out the members
// fighting at its feet, while those still walking up survive it. A frozen
// boss (offered after a rewarded ad while the crowd is not bigger than its hit
// points) deals no more blows and also takes every member's periodic hit.
//
// waiting -> approaching -> fighting -> won (victory poses, the win after
// successDelayS) or lost (the count reached 0, or an arrival found no
// registered member left). One result at most.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/road/end_segment.h"

namespace sw {
class GameObject;
class SphereCollider;
}  // namespace sw
class EndBoss;
class ZombieGroupObject;

class BossEndSegment : public EndSegment {
 public:
  // ---- template fields ----
  std::vector<sw::Ref<sw::GameObject>> objectsToDisable;  // hidden when the boss is beaten
  float successDelayS = 2.5f;
  /// The camera's slide for the fight: past the fight target by this share of
  /// the stop-to-target distance, but never closer than its following
  /// distance behind the crowd's stop.
  float zoomFactor = 0.6f;
  sw::Ref<sw::Transform> firstTargetPosition;   // where the crowd stops
  sw::Ref<sw::Transform> attackTargetPosition;  // what the camera frames during the fight
  sw::Ref<sw::SphereCollider> attackArea;       // the fight circle around the boss
  sw::Ref<EndBoss> targetBoss;

  const std::vector<sw::Ref<ZombieGroupObject>>& RegisteredZombies() const { return registeredZombies_; }
  const std::vector<sw::Ref<ZombieGroupObject>>& ZombiesInAttackArea() const { return zombiesInAttackArea_; }
  PlayerBall* Player() const;
  bool WasFirstZombieInRange() const { return wasFirstZombieInRange_; }
  EndBoss* TargetBoss() const;

  void StartEnding(PlayerBall* player) override;
  void FreezEnemy() override;
  /// With a boss strength in the level's row: the boss's hit points become
  /// that share of the crowd the road's best choices leave (road_solver.h),
  /// measured from the row's start units and the crowd cap; weaker on every
  /// retry of the same road (road_solver::RetryBossHp).
  void PrepareForLevel(const Road& road, const RoadLvlPool& pool, int retries) override;

  /// Wired to the range trigger: the member will be sent into the fight.
  void OnAgentEnterRangeArea(ZombieGroupObject* ball);
  /// Wired to the attack-area trigger: the member hits on arrival and fights on.
  void OnAgentEnterAttackArea(ZombieGroupObject* ball);
  /// The crowd reached the stop point: it stops and the registered members walk in.
  void OnMoveToFirstDestinationEnd();
  /// One periodic hit of a fighting member; only a frozen boss takes it.
  void OnAgentAttackCallback();
  /// One blow of the boss: every member fighting at its feet dies.
  void BossAttack();
  /// A random point of the fight circle, in the horizontal plane.
  sw::Vector3 RandomAttackPoint() const;

 protected:
  void NotifySuccess(float delayS) override;

 private:
  void RemoveMember(const ZombieGroupObject* member);

  std::vector<sw::Ref<ZombieGroupObject>> registeredZombies_;
  std::vector<sw::Ref<ZombieGroupObject>> zombiesInAttackArea_;
  sw::Ref<PlayerBall> player_;
  bool wasFirstZombieInRange_ = false;
};
