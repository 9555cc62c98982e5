#include "game/crowd/boid_behaviour_3d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"

using sw::Vector3;

namespace {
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
  Unregister();
  sw::CapsuleCollider* capsule = collider.Get();
  if (!capsule || capsule->gameObject() != gameObject()) return;  // neighbours find boids by their own capsule
  const sw::ObjectId id = capsule->id();
  auto& table = BoidsBySlot();
  if (id.slot >= table.size()) table.resize(id.slot + 1);
  table[id.slot] = {id, this};
  registeredCollider_ = id;
}

void BoidBehaviour3D::Unregister() {
  if (!registeredCollider_) return;
  auto& table = BoidsBySlot();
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
  // What the search reads, by cell: places as two arrays (a block of them is
  // tested at once), each one's entry in `seen`, layer bit and reach. The
  // places run kBlock past the last with far-off ones, so a block never
  // needs a shorter tail.
  static constexpr size_t kBlock = 8;
  std::vector<float> nearX, nearZ;
  std::vector<uint32_t> nearEntry, nearLayer;
  std::vector<float> nearReach;
  // Every entry on one layer with one reach (a crowd of one template): the
  // search then tests the distance alone.
  bool uniform = true;
  std::vector<uint32_t> cellOf, cellStart, fill;
  std::vector<uint32_t> movers;     // boids that step: index into FlockList
  std::vector<Vector3> moverWorld;  // their world places (the query's centre)
  std::vector<int32_t> moverSeen;   // and their own entry in `seen` (-1: none)
  std::vector<Vector3> nextLocal, nextVelocity;
  float originX = 0, originZ = 0, cell = 1, inverse = 1;
  int64_t width = 0, height = 0;

  int64_t CellX(float x) const {
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor((x - originX) * inverse)), 0, width - 1);
  }
  int64_t CellZ(float z) const {
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor((z - originZ) * inverse)), 0, height - 1);
  }
  size_t Nearest(Vector3 centre, float radius, sw::LayerMask mask, float reachMost,
                 uint64_t (&kept)[kCollidersBufferSize]) const;
};

// The nearest kCollidersBufferSize entries of `seen` within reach of `centre`
// on `mask`, nearest first, as keys: the squared planar distance's bits above
// the entry's index in `seen` (so ties go by the flock's order, whatever the
// grid). Rings of cells are taken outward from the centre's cell; a cell
// whose box lies farther than the farthest kept (or than any reach, while the
// buffer is not full) is passed over, and the search ends once no cell of
// the next ring can hold anything nearer.
size_t BoidBehaviour3D::FlockStep::Nearest(Vector3 centre, float radius, sw::LayerMask mask, float reachMost,
                                           uint64_t (&kept)[kCollidersBufferSize]) const {
  constexpr size_t kKeep = kCollidersBufferSize;
  if (!std::isfinite(centre.x) || !std::isfinite(centre.z) || nearEntry.empty()) return 0;
  // One layer for all, not on the mask: nobody to see.
  if (uniform && !(mask & nearLayer.front())) return 0;
  const float farthestReach = radius + reachMost;
  // Past this no entry is ever taken: the farthest kept once the buffer is
  // full, else the widest reach.
  float limit = farthestReach * farthestReach;
  // Kept sorted, empty places at the top as the largest key: an insertion is
  // the same ten steps whatever the key (no branch to mispredict).
  constexpr uint64_t kEmpty = ~uint64_t{0};
  std::fill(std::begin(kept), std::end(kept), kEmpty);
  auto insert = [&](uint32_t k, float d2) {
    if (!uniform) {
      const float reach = radius + nearReach[k];
      if (!(mask & nearLayer[k]) || !(d2 <= reach * reach)) return;
    }
    const uint64_t key = (static_cast<uint64_t>(std::bit_cast<uint32_t>(d2)) << 32) | nearEntry[k];
    for (size_t j = kKeep - 1; j > 0; --j) {
      const uint64_t below = kept[j - 1];
      kept[j] = below > key ? below : (kept[j] > key ? key : kept[j]);
    }
    kept[0] = std::min(kept[0], key);
    if (kept[kKeep - 1] != kEmpty) limit = std::bit_cast<float>(static_cast<uint32_t>(kept[kKeep - 1] >> 32));
  };
  // The entries [from, to): distances a block at a time, then only those
  // within the limit one by one.
  auto scan = [&](uint32_t from, uint32_t to) {
    for (uint32_t k = from; k < to; k += kBlock) {
      float d2[kBlock];
      for (size_t j = 0; j < kBlock; ++j) {
        const float dx = nearX[k + j] - centre.x, dz = nearZ[k + j] - centre.z;
        d2[j] = dx * dx + dz * dz;
      }
      uint32_t within = 0;
      for (size_t j = 0; j < kBlock; ++j) within |= static_cast<uint32_t>(d2[j] <= limit) << j;
      within &= to - k >= kBlock ? (1u << kBlock) - 1 : (1u << (to - k)) - 1;
      while (within) {
        const int j = std::countr_zero(within);
        within &= within - 1;
        if (d2[j] <= limit) insert(k + static_cast<uint32_t>(j), d2[j]);
      }
    }
  };
  const int64_t px = CellX(centre.x), pz = CellZ(centre.z);
  // An entry may sit a rounding off its cell's box: boxes are read this much larger.
  const float slack = cell * 1e-4f + 1e-5f;
  auto gap = [&](float v, float lo) {
    const float g = std::max(lo - v, v - (lo + cell)) - slack;
    return g > 0.0f ? g * g : 0.0f;
  };
  // How far the centre is from the nearest side of its own cell: ring r+1
  // lies at least r cells and that away (only for a centre on the grid).
  const bool inside = centre.x >= originX && centre.z >= originZ &&
                      centre.x < originX + static_cast<float>(width) * cell &&
                      centre.z < originZ + static_cast<float>(height) * cell;
  const float inX = centre.x - (originX + static_cast<float>(px) * cell);
  const float inZ = centre.z - (originZ + static_cast<float>(pz) * cell);
  const float margin = std::max(0.0f, std::min({inX, inZ, cell - inX, cell - inZ}) - slack);
  const int64_t rings = static_cast<int64_t>(farthestReach * inverse) + 1;
  auto cellGap = [&](float gx, int64_t cz) { return gx + gap(centre.z, originZ + static_cast<float>(cz) * cell); };
  for (int64_t r = 0; r <= rings; ++r) {
    for (int64_t cx = std::max<int64_t>(px - r, 0); cx <= std::min(px + r, width - 1); ++cx) {
      const float gx = gap(centre.x, originX + static_cast<float>(cx) * cell);
      if (gx > limit) continue;
      const size_t column = static_cast<size_t>(cx * height);
      if (cx == px - r || cx == px + r) {
        // A side of the ring: its cells lie one after another; the ends too
        // far off are left out.
        int64_t lo = std::max<int64_t>(pz - r, 0), hi = std::min(pz + r, height - 1);
        while (lo <= hi && cellGap(gx, lo) > limit) ++lo;
        while (hi >= lo && cellGap(gx, hi) > limit) --hi;
        if (lo <= hi)
          scan(cellStart[column + static_cast<size_t>(lo)], cellStart[column + static_cast<size_t>(hi) + 1]);
      } else {
        for (const int64_t cz : {pz - r, pz + r})
          if (cz >= 0 && cz < height && !(cellGap(gx, cz) > limit))
            scan(cellStart[column + static_cast<size_t>(cz)], cellStart[column + static_cast<size_t>(cz) + 1]);
      }
    }
    if (inside) {
      const float next = static_cast<float>(r) * cell + margin;
      if (next * next > limit) break;
    }
  }
  return static_cast<size_t>(std::find(std::begin(kept), std::end(kept), kEmpty) - std::begin(kept));
}

namespace {
// World places and scales of a flock's members, who mostly share one parent:
// the parent's chain is read once. While every ancestor is a plain offset
// (no rotation, unit scale) a place is the member's local one plus each
// ancestor's offset in turn, the same sums, in the same order, as
// Transform::position() makes; any other chain asks the transform.
class ParentChain {
 public:
  sw::Vector3 Position(const sw::Transform* t) {
    Use(t->parent());
    if (!plain_) return t->position();
    Vector3 p = t->localPosition();
    for (size_t i = 0; i < depth_; ++i) p = offsets_[i] + p;
    return p;
  }
  float ScaleX(const sw::Transform* t) {
    Use(t->parent());
    return parent_ ? parentScale_.x * t->localScale().x : t->localScale().x;
  }

 private:
  void Use(const sw::Transform* parent) {
    if (read_ && parent == parent_) return;
    read_ = true;
    parent_ = parent;
    depth_ = 0;
    plain_ = true;
    for (const sw::Transform* a = parent; a && plain_; a = a->parent()) {
      // A deeper chain than the room here is asked of the transform too.
      if (depth_ == offsets_.size() || !(a->localRotation() == sw::Quaternion::identity()) ||
          !(a->localScale() == Vector3::one()))
        plain_ = false;
      else
        offsets_[depth_++] = a->localPosition();
    }
    if (parent) parentScale_ = parent->lossyScale();
  }
  bool read_ = false;
  const sw::Transform* parent_ = nullptr;
  bool plain_ = true;
  std::array<Vector3, 8> offsets_;  // the parent's first
  size_t depth_ = 0;
  Vector3 parentScale_;
};
}  // namespace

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
  ParentChain chain;
  for (size_t i = 0; i < list.size(); ++i) {
    BoidBehaviour3D* b = list[i];
    sw::CapsuleCollider* capsule = b->registeredCollider_ ? b->collider.Get() : nullptr;
    const bool visible = capsule && capsule->isActiveAndEnabled();
    // Those whose Update runs this frame and that have not moved in it yet.
    const bool moves = b->canMove && b->started_ && b->isActiveAndEnabled() && b->steppedFrame_ != frame;
    if (!visible && !moves) continue;
    sw::Transform* t = b->transform();
    const Vector3 world = chain.Position(t);
    if (moves) {
      f.movers.push_back(static_cast<uint32_t>(i));
      f.moverWorld.push_back(world);
      f.moverSeen.push_back(visible ? static_cast<int32_t>(f.seen.size()) : -1);
      scan = std::max(scan, b->scanRadius);
    }
    if (visible) {
      const float reach = capsule->radius() * chain.ScaleX(t);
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
    f.cellOf[k] = std::isfinite(e.x) && std::isfinite(e.z)
                      ? static_cast<uint32_t>(f.CellX(e.x) * f.height + f.CellZ(e.z))
                      : static_cast<uint32_t>(cells);
    if (f.cellOf[k] < cells) ++f.cellStart[f.cellOf[k] + 1];
  }
  for (size_t c = 0; c < cells; ++c) f.cellStart[c + 1] += f.cellStart[c];
  const size_t placed = f.cellStart[cells];
  // The padding's places are never within anyone's limit.
  const float far = std::numeric_limits<float>::infinity();
  f.nearX.assign(placed + FlockStep::kBlock, far);
  f.nearZ.assign(placed + FlockStep::kBlock, far);
  f.nearEntry.resize(placed);
  f.nearLayer.resize(placed);
  f.nearReach.resize(placed);
  f.uniform = true;
  // A stable counting sort: entries keep their order within a cell.
  f.fill.assign(f.cellStart.begin(), f.cellStart.end() - 1);
  for (size_t k = 0; k < f.seen.size(); ++k) {
    if (f.cellOf[k] >= cells) continue;
    const uint32_t at = f.fill[f.cellOf[k]]++;
    const auto& e = f.seen[k];
    f.nearX[at] = e.x;
    f.nearZ[at] = e.z;
    f.nearEntry[at] = static_cast<uint32_t>(k);
    f.nearLayer[at] = e.layerBit;
    f.nearReach[at] = e.reach;
    f.uniform = f.uniform && e.layerBit == f.seen.front().layerBit && e.reach == f.seen.front().reach;
  }

  // Each mover's nearest, then its new velocity and place (written after all
  // are computed, so everyone read the same state).
  f.nextLocal.resize(f.movers.size());
  f.nextVelocity.resize(f.movers.size());
  for (size_t m = 0; m < f.movers.size(); ++m) {
    BoidBehaviour3D* b = list[f.movers[m]];
    uint64_t kept[kCollidersBufferSize];
    const size_t used = f.Nearest(f.moverWorld[m], b->scanRadius, b->boidsLayer, reachMost, kept);
    b->neighboursCount_ = static_cast<int>(used);
    b->neighboursBoids_.clear();
    Seen seen[kCollidersBufferSize];
    int seenCount = 0;
    for (size_t j = 0; j < used; ++j) {
      const auto& e = f.seen[static_cast<uint32_t>(kept[j])];
      if (e.boid == b) continue;
      b->neighboursBoids_.push_back(e.boid);
      seen[seenCount++] = {e.local, e.velocity};
    }
    const Vector3 own = b->transform()->localPosition();
    Vector3 sep, ali;
    b->SeparationAndAlignment(own, seen, seenCount, sep, ali);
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
  // A member sent to a fight in the frame it joined the crowd (a whole crowd
  // sent at once, or one added as the crowd stops) keeps the point it was given
  // instead of walking to the crowd's centre.
  if (!destinationGiven_) destinationLocalPosition = Vector3::zero();
  if (sw::CapsuleCollider* capsule = collider.Get())
    colliderDiameter_ = capsule->radius() * transform()->lossyScale().x * 2.0f;
}

void BoidBehaviour3D::SetDestinationWorld(Vector3 worldPosition) {
  sw::Transform* parent = transform()->parent();
  Vector3 local = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
  local.y = 0.0f;
  destinationLocalPosition = local;
  destinationGiven_ = true;
}

void BoidBehaviour3D::Update() {
  if (!canMove) return;
  // The first boid of the frame steps the whole flock; one enabled after
  // that steps with whoever else has not moved yet.
  if (steppedFrame_ != sw::Time::frameCount()) StepFlock();
}

Vector3 BoidBehaviour3D::SteerTowards(Vector3 direction) const {
  float length = direction.magnitude();
  Vector3 desired = length > kMinDirectionLength ? direction / length * maxSpeed : Vector3::zero();
  Vector3 steer = desired - boidVelocity_;
  float steerLength = steer.magnitude();
  if (steerLength > maxForce) steer = steer / steerLength * maxForce;
  return steer;
}

Vector3 BoidBehaviour3D::Seek(Vector3 own, Vector3 target) const { return SteerTowards(target - own); }

void BoidBehaviour3D::SeparationAndAlignment(Vector3 own, const Seen* seen, int count, Vector3& separation,
                                             Vector3& alignment) const {
  // Separation: away from each neighbour closer than the diameter, averaged.
  // Alignment: the mean velocity of every neighbour not on the same spot.
  Vector3 away, heading;
  int pushing = 0, aligned = 0;
  for (int i = 0; i < count; ++i) {
    const Vector3 off = own - seen[i].localPosition;
    const float d = off.magnitude();
    if (!(d > 0.0f)) continue;
    if (d < colliderDiameter_) {
      away += off / d;
      ++pushing;
    }
    heading += seen[i].velocity;
    ++aligned;
  }
  if (pushing > 0) away /= static_cast<float>(pushing);
  separation = away == Vector3::zero() ? away : SteerTowards(away);
  alignment = aligned == 0 ? Vector3::zero() : SteerTowards(heading / static_cast<float>(aligned));
}

Vector3 BoidBehaviour3D::Limited(Vector3 velocity) const {
  float length = velocity.magnitude();
  if (length > maxSpeed) velocity = velocity / length * maxSpeed;
  if (isFreezYPosition) velocity.y = 0.0f;
  return velocity;
}
