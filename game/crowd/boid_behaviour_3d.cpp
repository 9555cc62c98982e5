/*
 * Steers a boid by forces: each Update scans the neighbours, copies their positions and
 * velocities, sums the weighted forces and moves the member in its parent's frame. A table shared
 * by all boids maps a capsule's object slot to its boid, so most scan hits need no component
 * search. Awake enters the boid in that table and OnDestroy takes it out, because the table holds
 * raw pointers. Start measures the diameter that limits Separation.
 */
#include "game/crowd/boid_behaviour_3d.h"

#include <span>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"

using sw::Vector3;

namespace {
// A direction shorter than this counts as none, so SteerTowards does not divide by a length near
// zero.
constexpr float kMinDirectionLength = 1e-5f;

// Boids by the object slot of their capsule. Grows only when boids are
// created; a slot is checked against the collider's full id on lookup.
struct BoidOfCollider {
  sw::ObjectId collider;
  BoidBehaviour3D* boid = nullptr;
};
std::vector<BoidOfCollider>& BoidsBySlot() {
  static std::vector<BoidOfCollider> table;
  return table;
}
}  // namespace

BoidBehaviour3D* BoidBehaviour3D::OfCollider(const sw::Collider* c) {
  if (!c) return nullptr;
  const sw::ObjectId id = c->id();
  auto& table = BoidsBySlot();
  if (id.slot >= table.size() || !(table[id.slot].collider == id)) return nullptr;
  return table[id.slot].boid;
}

void BoidBehaviour3D::Register() {
  // Drops the earlier entry first, so a boid that registers again does not keep two slots.
  Unregister();
  sw::CapsuleCollider* capsule = collider.Get();
  if (!capsule || capsule->gameObject() != gameObject()) return;  // neighbours find boids by their own capsule
  const sw::ObjectId id = capsule->id();
  auto& table = BoidsBySlot();
  // Slot 7 in a table of 4 grows it to 8; the entries added in between have a null boid.
  if (id.slot >= table.size()) table.resize(id.slot + 1);
  table[id.slot] = {id, this};
  registeredCollider_ = id;
}

void BoidBehaviour3D::Unregister() {
  if (!registeredCollider_) return;
  auto& table = BoidsBySlot();
  // The slot may hold another boid's entry by now, so it is cleared only if it still points here.
  if (registeredCollider_.slot < table.size() && table[registeredCollider_.slot].boid == this)
    table[registeredCollider_.slot] = {};
  registeredCollider_ = {};
}

void BoidBehaviour3D::OnDestroy() { Unregister(); }

void BoidBehaviour3D::Awake() {
  neighboursBoids_.reserve(kCollidersBufferSize);
  if (!collider) collider = GetComponent<sw::CapsuleCollider>();
  Register();
}

void BoidBehaviour3D::Start() {
  destinationLocalPosition = Vector3::zero();
  // Radius 0.5 under a world x scale of 2 gives a diameter of 2. Without a capsule it stays 0 and
  // Separation finds nobody close enough.
  if (sw::CapsuleCollider* capsule = collider.Get())
    colliderDiameter_ = capsule->radius() * transform()->lossyScale().x * 2.0f;
}

void BoidBehaviour3D::SetDestinationWorld(Vector3 worldPosition) {
  sw::Transform* parent = transform()->parent();
  Vector3 local = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
  local.y = 0.0f;
  destinationLocalPosition = local;
}

void BoidBehaviour3D::Update() {
  if (!canMove) return;
  ScanNeighbours();
  // All three read the positions and velocities as they stand now, before this
  // member moves.
  Vector3 sep = Separation();
  Vector3 ali = Alignment();
  Vector3 seek = Seek(destinationLocalPosition);
  acceleration_ += sep * separationWeight + ali * alignmentWeight + seek * cohesionWeight;
  boidVelocity_ = Limited(boidVelocity_ + acceleration_);
  sw::Transform* self = transform();
  self->SetLocalPosition(self->localPosition() + boidVelocity_);
  // Forces last one frame; without this reset they would pile up in the next sum.
  acceleration_ = Vector3::zero();
}

void BoidBehaviour3D::ScanNeighbours() {
  neighboursBoids_.clear();
  seenCount_ = 0;
  neighboursCount_ = sw::Physics::OverlapSphere(transform()->position(), scanRadius,
                                                std::span<sw::Collider*>(collidersBuffer_), boidsLayer);
  // Each hit adds at most one entry, and seen_ is as large as the collider buffer, so seenCount_
  // stays in range.
  for (int i = 0; i < neighboursCount_; ++i) {
    sw::Collider* hit = collidersBuffer_[static_cast<size_t>(i)];
    sw::GameObject* other = hit->gameObject();
    if (other == gameObject()) continue;
    BoidBehaviour3D* boid = OfCollider(hit);
    if (!boid) boid = other->GetComponent<BoidBehaviour3D>();  // a boid found through another collider
    if (!boid) continue;
    neighboursBoids_.push_back(boid);
    seen_[static_cast<size_t>(seenCount_++)] = {boid->transform()->localPosition(), boid->boidVelocity_};
  }
}

// Returns the change from the current velocity to full speed along the direction, cut to maxForce.
// From rest, with maxSpeed 2 and maxForce 0.1, direction (3, 0, 4) wants (1.2, 0, 1.6) and yields
// (0.06, 0, 0.08). With no direction the wanted velocity is zero, so the result brakes.
Vector3 BoidBehaviour3D::SteerTowards(Vector3 direction) const {
  float length = direction.magnitude();
  Vector3 desired = length > kMinDirectionLength ? direction / length * maxSpeed : Vector3::zero();
  Vector3 steer = desired - boidVelocity_;
  float steerLength = steer.magnitude();
  if (steerLength > maxForce) steer = steer / steerLength * maxForce;
  return steer;
}

Vector3 BoidBehaviour3D::Seek(Vector3 target) const { return SteerTowards(target - transform()->localPosition()); }

// Averages unit vectors pointing away from the neighbours within one diameter, so each counts the
// same however close it is. A neighbour on the very same point gives no direction and is skipped.
Vector3 BoidBehaviour3D::Separation() const {
  Vector3 own = transform()->localPosition();
  Vector3 sum;
  int count = 0;
  for (int i = 0; i < seenCount_; ++i) {
    Vector3 away = own - seen_[static_cast<size_t>(i)].localPosition;
    float d = away.magnitude();
    if (d > 0.0f && d < colliderDiameter_) {
      sum += away / d;
      ++count;
    }
  }
  if (count > 0) sum /= static_cast<float>(count);
  // With nobody close, or pushes that cancel out, there must be no force; passing zero to
  // SteerTowards would brake the boid.
  if (sum == Vector3::zero()) return sum;
  return SteerTowards(sum);
}

Vector3 BoidBehaviour3D::Alignment() const {
  Vector3 own = transform()->localPosition();
  Vector3 sum;
  int count = 0;
  for (int i = 0; i < seenCount_; ++i) {
    const Seen& other = seen_[static_cast<size_t>(i)];
    if (Vector3::Distance(own, other.localPosition) > 0.0f) {
      sum += other.velocity;
      ++count;
    }
  }
  // No neighbours means no force, for the same reason as in Separation.
  if (count == 0) return Vector3::zero();
  return SteerTowards(sum / static_cast<float>(count));
}

// The speed is cut before y is dropped, so a frozen y still uses up speed: with maxSpeed 2, (0, 3,
// 4) becomes (0, 1.2, 1.6) and then (0, 0, 1.6).
Vector3 BoidBehaviour3D::Limited(Vector3 velocity) const {
  float length = velocity.magnitude();
  if (length > maxSpeed) velocity = velocity / length * maxSpeed;
  if (isFreezYPosition) velocity.y = 0.0f;
  return velocity;
}
