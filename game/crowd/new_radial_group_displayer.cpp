#include "game/crowd/new_radial_group_displayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/util/utils_collections.h"
#include "game/util/utils_scene.h"

using sw::Vector3;

namespace {
constexpr float kSpawnRadius = 0.25f;
}

void NewRadialGroupDisplayer::Awake() {
  ClearDestroy(objectsPool_);
  if (poolSize > 0) {
    objectsPool_.reserve(static_cast<size_t>(poolSize));
    spawnedObjects_.reserve(static_cast<size_t>(poolSize));
  }
  sw::Transform* container = parent.Get();
  for (int index = 0; index < poolSize; ++index) {
    sw::GameObject* go = memberTemplate.Spawn();
    NewRadialGroupObject* member = go ? go->GetComponent<NewRadialGroupObject>() : nullptr;
    if (!member) {
      sw::Log::Error("NewRadialGroupDisplayer: member template '" + memberTemplate.name +
                     "' has no NewRadialGroupObject; the crowd has no pool");
      if (go) sw::Destroy(go);
      // Every pass spawns the same template, so the loop ends at the first failure.
      break;
    }
    ResetParent(go->transform(), container, false);
    // The index becomes the ID by which the two lists find a member, so it must be unique within
    // this formation.
    member->Init(container, index, this);
    objectsPool_.push_back(member);
  }
}

void NewRadialGroupDisplayer::AddObjectsToGroup(int elementsToSpawn) {
  for (int i = 0; i < elementsToSpawn; ++i) {
    // Dead references are popped and dropped until a live member turns up or the pool runs out.
    NewRadialGroupObject* member = nullptr;
    while (!member && !objectsPool_.empty()) member = PopElement(objectsPool_).Get();
    // Asked for 10 with 7 live members pooled, the loop stops at i = 7 and reports 3 not shown.
    if (!member) {
      sw::Log::Warning("NewRadialGroupDisplayer: the pool of " + std::to_string(poolSize) + " is empty, " +
                       std::to_string(elementsToSpawn - i) + " members not shown");
      return;
    }
    member->gameObject()->SetActive(true);
    member->Init(GetObjectPosition());
    spawnedObjects_.push_back(member);
  }
}

Vector3 NewRadialGroupDisplayer::GetObjectPosition() const {
  sw::Transform* container = parent.Get();
  Vector3 centre = container ? container->position() : transform()->position();
  return centre + sw::Random::Get().InsideUnitSphere() * kSpawnRadius;
}

void NewRadialGroupDisplayer::RemoveObjectsFromGroup(int toRemove) {
  // Fixed before the loop because the list shrinks inside it. Asking for 8 of 5 removes 5; a
  // negative request removes none.
  int n = std::min(static_cast<int>(spawnedObjects_.size()), toRemove);
  for (int i = 0; i < n && !spawnedObjects_.empty(); ++i) {
    NewRadialGroupObject* oldest = spawnedObjects_.front().Get();
    if (!oldest) {
      spawnedObjects_.erase(spawnedObjects_.begin());  // destroyed from outside: just forget it
      continue;
    }
    // This takes the member off the list, so the next oldest is in front on the next pass. False
    // keeps the others seeking the centre.
    DestroyObject(oldest, false);
  }
}

void NewRadialGroupDisplayer::DestroyObject(NewRadialGroupObject* target, bool regroup) {
  if (!target) return;
  RemoveElementByID(spawnedObjects_, target->ID());
  // A member already back in the pool (two deaths in one physics step) stays
  // there once: a second entry would be activated twice.
  if (!ContainsElementByID(objectsPool_, target->ID())) objectsPool_.push_back(target);
  target->gameObject()->SetActive(false);
  if (regroup && canRegroup_) RegroupObjects();
}

void NewRadialGroupDisplayer::RegroupObjects() {
  for (auto& ref : spawnedObjects_)
    if (NewRadialGroupObject* member = ref.Get()) member->SetCanMoveToCenter(false);
  // A running routine reads this counter, so resetting it extends the pause without a second
  // routine. With a delay of 0.15 s, a death 0.1 s into the pause makes it last about 0.25 s in
  // all.
  regroupDelayCounterS_ = 0.0f;
  if (!IsRegrouping()) {
    if (gameObject()->activeInHierarchy()) {
      regroupRoutine_ = sw::Routines::Start(this, RegroupRoutine());
    } else {
      regroupRoutine_ = sw::Routine();
    }
  }
}

sw::Routine NewRadialGroupDisplayer::RegroupRoutine() {
  while (regroupDelayCounterS_ < regroupDelayS) {
    regroupDelayCounterS_ += sw::Time::deltaTime();
    co_await sw::NextFrame();
  }
  // The list is read after the pause, so members added during it are reached too.
  for (auto& ref : spawnedObjects_)
    if (NewRadialGroupObject* member = ref.Get()) member->SetCanMoveToCenter(true);
}

void NewRadialGroupDisplayer::RefreshObjectsPositions() {
  for (auto& ref : spawnedObjects_)
    if (NewRadialGroupObject* member = ref.Get()) member->ReturnToCachedPosition();
}

void NewRadialGroupDisplayer::FixedUpdate() {
  const float step = sw::Time::fixedDeltaTime();
  for (auto& ref : spawnedObjects_)
    if (NewRadialGroupObject* member = ref.Get()) member->PhysicsStep(step);
}

void NewRadialGroupDisplayer::Update() { RecalculateBounds(); }

// Whatever moved a member this frame (its boid walking to a fight, bodies
// pushing each other apart, the return into the formation), it never leaves
// the road: a crowd pressed into a narrow fight area would otherwise spill
// onto the grass and take a second to walk back.
void NewRadialGroupDisplayer::LateUpdate() { KeepOnRoad(); }

void NewRadialGroupDisplayer::KeepOnRoad() {
  if (roadHalfWidth <= 0.0f) return;
  const sw::Transform* road = transform()->parent();  // the ball, on the road's middle line
  if (!road) return;
  // One matrix each way for the whole crowd: this runs every frame over
  // every member, so nothing per member but a point transform and a test.
  const sw::Matrix4x4 toRoad = road->worldToLocalMatrix();
  const sw::Matrix4x4 toWorld = road->localToWorldMatrix();
  float radius = -1.0f;  // the members share a template: measured on the first one
  float limit = roadHalfWidth;
  for (auto& ref : spawnedObjects_) {
    NewRadialGroupObject* member = ref.Get();
    if (!member) continue;
    if (radius < 0.0f) {
      const sw::Collider* collider = member->CurrentCollider();
      radius = collider ? std::min(collider->bounds().extents.x, collider->bounds().extents.z) : 0.0f;
      limit = std::max(0.0f, roadHalfWidth - radius);
    }
    sw::Transform* t = member->transform();
    Vector3 local = toRoad.MultiplyPoint3x4(t->position());
    if (std::fabs(local.z) <= limit) continue;
    local.z = local.z < 0.0f ? -limit : limit;
    t->SetPosition(toWorld.MultiplyPoint3x4(local));
  }
}

void NewRadialGroupDisplayer::RecalculateBounds() {
  sw::Transform* self = transform();
  // The box starts as a point at the formation's position, which it therefore always contains,
  // even with no members. With that point and the centre at x = 0, one member of size 1 at x = 3
  // gives a box from 0 to 3.5 and a centre offset of 1.75.
  sw::Bounds box(self->position(), Vector3::zero());
  const sw::Matrix4x4 toWorld = self->localToWorldMatrix();
  for (auto& ref : spawnedObjects_) {
    NewRadialGroupObject* member = ref.Get();
    if (!member) continue;
    sw::Collider* collider = member->CurrentCollider();
    // A member without a collider still counts, as a point.
    Vector3 size = collider ? collider->bounds().size() : Vector3::zero();
    box.Encapsulate(sw::Bounds(toWorld.MultiplyPoint3x4(member->transform()->localPosition()), size));
  }
  sw::Transform* container = parent.Get();
  Vector3 centre = container ? container->position() : self->position();
  currentGroupBounds_.SetBounds(box, box.center - centre);
}
