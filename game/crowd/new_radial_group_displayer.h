// The crowd formation: a fixed pool of members created once, activated when
// the count grows and returned when it shrinks or a member dies. Every
// physics step the active members close in on the crowd centre (the member
// container `parent`); every frame the crowd's extent is measured for the
// player ball's side clamp. The members' bodies keep them apart, so the crowd
// packs into a roughly round blob that grows with the count.
//
// Counting up and down only toggles members and moves them between two
// lists: nothing is created or destroyed during play.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "game/crowd/group_bounds.h"
#include "game/crowd/i_new_radial_group_listener.h"

class NewRadialGroupObject;

class NewRadialGroupDisplayer : public sw::Component, public INewRadialGroupListener {
 public:
  // ---- editor fields ----
  sw::Template memberTemplate;    // its root carries a NewRadialGroupObject
  sw::Ref<sw::Transform> parent;  // member container; its world position is the crowd centre
  int poolSize = 0;               // members created at creation time
  float regroupDelayS = 0.15f;    // pause of centre seeking after a death
  /// Half the road's width around the middle line of the object above this
  /// one (the player ball); 0: no bound. Set by the ball from its road.
  float roadHalfWidth = 0.0f;

  sw::Transform* Parent() const { return parent.Get(); }
  int PoolSize() const { return poolSize; }
  float RegroupDelayS() const { return regroupDelayS; }
  const GroupBounds& CurrentGroupBounds() const { return currentGroupBounds_; }
  /// Active members, in activation order.
  std::vector<sw::Ref<NewRadialGroupObject>>& SpawnedObjects() { return spawnedObjects_; }
  const std::vector<sw::Ref<NewRadialGroupObject>>& SpawnedObjects() const { return spawnedObjects_; }
  void SetSpawnedObjects(std::vector<sw::Ref<NewRadialGroupObject>> objects) { spawnedObjects_ = std::move(objects); }
  /// Inactive members, first in first out.
  const std::vector<sw::Ref<NewRadialGroupObject>>& ObjectsPool() const { return objectsPool_; }
  /// Every member the formation owns, active or pooled: the largest crowd it can show.
  int MemberCapacity() const { return static_cast<int>(spawnedObjects_.size() + objectsPool_.size()); }
  bool CanRegroup() const { return canRegroup_; }
  void SetCanRegroup(bool value) { canRegroup_ = value; }
  float RegroupDelayCounterS() const { return regroupDelayCounterS_; }
  bool IsRegrouping() const { return regroupRoutine_.valid() && regroupRoutine_.IsRunning(); }

  /// The starting crowd: same as AddObjectsToGroup.
  void Init(int elementsToSpawn) { AddObjectsToGroup(elementsToSpawn); }
  /// Activates that many members from the front of the pool near the centre.
  /// With the pool empty the rest are not shown (one warning).
  void AddObjectsToGroup(int elementsToSpawn);
  /// A spawn point: the centre plus a random point in a ball of radius 0.25.
  sw::Vector3 GetObjectPosition() const;
  /// Returns the oldest members to the pool silently (no death, no count change).
  void RemoveObjectsFromGroup(int toRemove);
  void DestroyObject(NewRadialGroupObject* target, bool regroup) override;
  /// Stops centre seeking on every member for regroupDelayS (a new death restarts the pause).
  void RegroupObjects();
  void RefreshObjectsPositions();
  /// The crowd's extent, rebuilt from the active members (also done every frame).
  void RecalculateBounds();
  /// Puts every member that strayed beyond the road's half width back on its
  /// edge (also done every frame, after the boids and the bodies moved them).
  void KeepOnRoad();

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

 private:
  sw::Routine RegroupRoutine();

  GroupBounds currentGroupBounds_;
  std::vector<sw::Ref<NewRadialGroupObject>> spawnedObjects_;
  std::vector<sw::Ref<NewRadialGroupObject>> objectsPool_;
  float regroupDelayCounterS_ = 0.0f;
  sw::Routine regroupRoutine_;
  bool canRegroup_ = true;
};
