#include "game/crowd/boid_behaviour_3d.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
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

// ---- the flock -------------------------------------------------------------

namespace {
// Every boid from Awake to OnDestroy, in the order they joined (a leaving
// boid's place is taken by the last one).
std::vector<BoidBehaviour3D*>& FlockList() {
  static std::vector<BoidBehaviour3D*> list;
  return list;
}
}  // namespace

void BoidBehaviour3D::Join() {
  if (flockIndex_ >= 0) return;
  auto& list = FlockList();
  flockIndex_ = static_cast<int>(list.size());
  list.push_back(this);
}

void BoidBehaviour3D::Leave() {
  if (flockIndex_ < 0) return;
  auto& list = FlockList();
  const size_t at = static_cast<size_t>(flockIndex_);
  if (at < list.size() && list[at] == this) {
    list[at] = list.back();
    list[at]->flockIndex_ = static_cast<int>(at);
    list.pop_back();
  }
  flockIndex_ = -1;
}

// The step's flat arrays, kept from frame to frame (no allocation once the
// flock stops growing).
struct BoidBehaviour3D::FlockStep {
  // Everyone that can be seen: boids whose capsule is in the world.
  struct Seen {
    float x, z;  // world place, for the search
    uint32_t layerBit;
    float reach;  // the capsule's radius: a sphere meets it this much farther off
    Vector3 local, velocity;
    BoidBehaviour3D* boid;
  };
  std::vector<Seen> seen;
  // What the search reads, by cell, packed: place, then layer and reach.
  struct Near {
    float x, z;
  };
  struct Meta {
    uint32_t layerBit;
    float reach;
  };
  std::vector<Near> near;
  std::vector<Meta> meta;
  std::vector<uint32_t> entry;  // into `seen`
  std::vector<uint32_t> cellOf, cellStart, fill;
  std::vector<uint32_t> movers;     // boids that step: index into FlockList
  std::vector<Vector3> moverWorld;  // their world places (the query's centre)
  std::vector<int32_t> moverSeen;   // and their own entry in `seen` (-1: none)
  std::vector<Vector3> nextLocal, nextVelocity;
  float originX = 0, originZ = 0, cell = 1, inverse = 1;
  int64_t width = 0, height = 0;
};

void BoidBehaviour3D::StepFlock() {
  static FlockStep step;
  FlockStep& f = step;
  const int64_t frame = sw::Time::frameCount();
  const auto& list = FlockList();
  f.seen.clear();
  f.movers.clear();
  f.moverWorld.clear();
  f.moverSeen.clear();
  float scan = 0.0f;
  for (size_t i = 0; i < list.size(); ++i) {
    BoidBehaviour3D* b = list[i];
    sw::CapsuleCollider* capsule = b->registeredCollider_ ? b->collider.Get() : nullptr;
    const bool visible = capsule && capsule->isActiveAndEnabled();
    // Those whose Update runs this frame and that have not moved in it yet.
    const bool moves = b->canMove && b->started_ && b->isActiveAndEnabled() && b->steppedFrame_ != frame;
    if (!visible && !moves) continue;
    sw::Transform* t = b->transform();
    const Vector3 world = t->position();
    if (moves) {
      f.movers.push_back(static_cast<uint32_t>(i));
      f.moverWorld.push_back(world);
      f.moverSeen.push_back(visible ? static_cast<int32_t>(f.seen.size()) : -1);
      scan = std::max(scan, b->scanRadius);
    }
    if (visible) {
      const float reach = capsule->radius() * t->lossyScale().x;
      f.seen.push_back(
          {world.x, world.z, sw::LayerBit(b->gameObject()->layer()), reach, t->localPosition(), b->boidVelocity_, b});
    }
  }
  if (f.movers.empty()) return;

  // The grid over everyone seen: cells a third of the widest scan, so the
  // nearest few are usually within the first ring.
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0, reachMost = 0;
  bool first = true;
  for (const auto& e : f.seen) {
    if (!std::isfinite(e.x) || !std::isfinite(e.z)) continue;
    minX = first ? e.x : std::min(minX, e.x);
    minZ = first ? e.z : std::min(minZ, e.z);
    maxX = first ? e.x : std::max(maxX, e.x);
    maxZ = first ? e.z : std::max(maxZ, e.z);
    reachMost = std::max(reachMost, e.reach);
    first = false;
  }
  f.cell = std::max(scan / 3.0f, 0.05f);
  // Far-spread flocks get coarser cells, never a huge array.
  const double most = std::max<double>(4096.0, 4.0 * static_cast<double>(f.seen.size()));
  for (;;) {
    f.width = static_cast<int64_t>((maxX - minX) / f.cell) + 1;
    f.height = static_cast<int64_t>((maxZ - minZ) / f.cell) + 1;
    if (static_cast<double>(f.width) * static_cast<double>(f.height) <= most) break;
    f.cell *= 2.0f;
  }
  f.inverse = 1.0f / f.cell;
  f.originX = minX;
  f.originZ = minZ;
  auto cellX = [&](float x) {
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor((x - f.originX) * f.inverse)), 0, f.width - 1);
  };
  auto cellZ = [&](float z) {
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor((z - f.originZ) * f.inverse)), 0, f.height - 1);
  };
  const size_t cells = static_cast<size_t>(f.width * f.height);
  // Room for the most cells this flock may use: a spreading flock allocates nothing.
  if (f.cellStart.capacity() < static_cast<size_t>(most) + 2) {
    f.cellStart.reserve(static_cast<size_t>(most) + 2);
    f.fill.reserve(static_cast<size_t>(most) + 2);
  }
  f.cellStart.assign(cells + 1, 0);
  f.cellOf.resize(f.seen.size());
  for (size_t k = 0; k < f.seen.size(); ++k) {
    const auto& e = f.seen[k];
    // Nowhere (not finite): seen by no one.
    f.cellOf[k] = std::isfinite(e.x) && std::isfinite(e.z) ? static_cast<uint32_t>(cellX(e.x) * f.height + cellZ(e.z))
                                                           : static_cast<uint32_t>(cells);
    if (f.cellOf[k] < cells) ++f.cellStart[f.cellOf[k] + 1];
  }
  for (size_t c = 0; c < cells; ++c) f.cellStart[c + 1] += f.cellStart[c];
  const size_t placed = f.cellStart[cells];
  f.near.resize(placed);
  f.meta.resize(placed);
  f.entry.resize(placed);
  // A stable counting sort: entries keep their order within a cell.
  f.fill.assign(f.cellStart.begin(), f.cellStart.end() - 1);
  for (size_t k = 0; k < f.seen.size(); ++k) {
    if (f.cellOf[k] >= cells) continue;
    const uint32_t at = f.fill[f.cellOf[k]]++;
    const auto& e = f.seen[k];
    f.near[at] = {e.x, e.z};
    f.meta[at] = {e.layerBit, e.reach};
    f.entry[at] = static_cast<uint32_t>(k);
  }

  // Each mover's nearest, then its new velocity and place (written after all
  // are computed, so everyone read the same state).
  f.nextLocal.resize(f.movers.size());
  f.nextVelocity.resize(f.movers.size());
  for (size_t m = 0; m < f.movers.size(); ++m) {
    BoidBehaviour3D* b = list[f.movers[m]];
    const Vector3 centre = f.moverWorld[m];
    const float radius = b->scanRadius;
    const sw::LayerMask mask = b->boidsLayer;
    // The nearest kCollidersBufferSize, as squared planar distances with
    // the entry above them: nearer first, ties by the entry's order.
    uint64_t kept[kCollidersBufferSize];
    size_t used = 0;
    auto consider = [&](uint32_t k) {
      const float dx = f.near[k].x - centre.x, dz = f.near[k].z - centre.z;
      const float d2 = dx * dx + dz * dz;
      if (used == kCollidersBufferSize && std::bit_cast<uint32_t>(d2) > static_cast<uint32_t>(kept[used - 1] >> 32))
        return;
      const FlockStep::Meta& m = f.meta[k];
      const float reach = radius + m.reach;
      if (!(mask & m.layerBit) || !(d2 <= reach * reach)) return;
      const uint64_t key = (static_cast<uint64_t>(std::bit_cast<uint32_t>(d2)) << 32) | k;
      if (used < kCollidersBufferSize) {
        size_t j = used++;
        while (j > 0 && kept[j - 1] > key) {
          kept[j] = kept[j - 1];
          --j;
        }
        kept[j] = key;
      } else if (key < kept[used - 1]) {
        size_t j = used - 1;
        while (j > 0 && kept[j - 1] > key) {
          kept[j] = kept[j - 1];
          --j;
        }
        kept[j] = key;
      }
    };
    if (std::isfinite(centre.x) && std::isfinite(centre.z) && !f.near.empty()) {
      const int64_t px = cellX(centre.x), pz = cellZ(centre.z);
      // A centre off the grid is not inside its (nearest) cell: no early end.
      const bool inside = centre.x >= f.originX && centre.z >= f.originZ &&
                          centre.x < f.originX + static_cast<float>(f.width) * f.cell &&
                          centre.z < f.originZ + static_cast<float>(f.height) * f.cell;
      // Ring r covers every entry within r cells of the centre's cell: once
      // the buffer is full and its farthest is nearer than that, or the ring
      // passes the scan, the search is over.
      const float farthestReach = radius + reachMost;
      // How far the centre is from the nearest side of its own cell: ring r
      // covers everything within r cells and that.
      const float inX = centre.x - (f.originX + static_cast<float>(px) * f.cell);
      const float inZ = centre.z - (f.originZ + static_cast<float>(pz) * f.cell);
      const float margin = std::max(0.0f, std::min({inX, inZ, f.cell - inX, f.cell - inZ}));
      const int64_t rings = static_cast<int64_t>(farthestReach * f.inverse) + 1;
      for (int64_t r = 0; r <= rings; ++r) {
        for (int64_t cx = px - r; cx <= px + r; ++cx) {
          if (cx < 0 || cx >= f.width) continue;
          const bool edge = cx == px - r || cx == px + r;
          for (int64_t cz = pz - r; cz <= pz + r; cz += (edge || r == 0) ? 1 : 2 * r) {
            if (cz < 0 || cz >= f.height) continue;
            const size_t c = static_cast<size_t>(cx * f.height + cz);
            for (uint32_t k = f.cellStart[c]; k < f.cellStart[c + 1]; ++k) consider(k);
          }
        }
        if (inside && used == kCollidersBufferSize) {
          const float worst = std::sqrt(std::bit_cast<float>(static_cast<uint32_t>(kept[used - 1] >> 32)));
          if (worst <= static_cast<float>(r) * f.cell + margin) break;
        }
      }
    }
    b->neighboursCount_ = static_cast<int>(used);
    b->neighboursBoids_.clear();
    b->seenCount_ = 0;
    for (size_t j = 0; j < used; ++j) {
      const auto& e = f.seen[f.entry[static_cast<uint32_t>(kept[j])]];
      if (e.boid == b) continue;
      b->neighboursBoids_.push_back(e.boid);
      b->seen_[static_cast<size_t>(b->seenCount_++)] = {e.local, e.velocity};
    }
    const Vector3 own = b->transform()->localPosition();
    const Vector3 sep = b->Separation(own);
    const Vector3 ali = b->Alignment(own);
    const Vector3 seek = b->Seek(own, b->destinationLocalPosition);
    const Vector3 acceleration =
        b->acceleration_ + sep * b->separationWeight + ali * b->alignmentWeight + seek * b->cohesionWeight;
    f.nextVelocity[m] = b->Limited(b->boidVelocity_ + acceleration);
    f.nextLocal[m] = own + f.nextVelocity[m];
  }
  for (size_t m = 0; m < f.movers.size(); ++m) {
    BoidBehaviour3D* b = list[f.movers[m]];
    b->boidVelocity_ = f.nextVelocity[m];
    b->acceleration_ = Vector3::zero();
    b->transform()->SetLocalPosition(f.nextLocal[m]);
    b->steppedFrame_ = frame;
  }
}

void BoidBehaviour3D::OnDestroy() {
  Unregister();
  Leave();
}

void BoidBehaviour3D::Awake() {
  neighboursBoids_.reserve(kCollidersBufferSize);
  if (!collider) collider = GetComponent<sw::CapsuleCollider>();
  Register();
  Join();
}

void BoidBehaviour3D::Start() {
  started_ = true;
  destinationLocalPosition = Vector3::zero();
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
  // The first boid of the frame steps the whole flock; one enabled after
  // that steps with whoever else has not moved yet.
  if (steppedFrame_ != sw::Time::frameCount()) StepFlock();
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

Vector3 BoidBehaviour3D::Seek(Vector3 own, Vector3 target) const { return SteerTowards(target - own); }

Vector3 BoidBehaviour3D::Separation(Vector3 own) const {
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
  if (sum == Vector3::zero()) return sum;
  return SteerTowards(sum);
}

Vector3 BoidBehaviour3D::Alignment(Vector3 own) const {
  Vector3 sum;
  int count = 0;
  for (int i = 0; i < seenCount_; ++i) {
    const Seen& other = seen_[static_cast<size_t>(i)];
    if (Vector3::Distance(own, other.localPosition) > 0.0f) {
      sum += other.velocity;
      ++count;
    }
  }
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
