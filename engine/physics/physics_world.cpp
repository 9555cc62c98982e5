#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

// Index
//  - the world and engine hooks
//  - registration of colliders and bodies
//  - the step: sync, contacts, events, write-back (the separation itself is
//    in physics_solver.cpp)
//  - delivery of contact hooks
//  - queries

namespace sw {

using physics_detail::Aabb2;
using physics_detail::CollidePlanar;
using physics_detail::HeightsOverlap;
using physics_detail::PlanarContact;

// ---- the world and engine hooks -------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

PhysicsWorld::PhysicsWorld() {
  bodies_.resize(1);  // slot 0: the static world
  bodyPos_.assign(1, BodyPos{});
  bodyW_.assign(1, 0.0f);
  Engine::Get().AddSubsystem(this, static_cast<int>(SubsystemOrder::Physics), 1000, 1000, 1000);
}

PhysicsWorld::~PhysicsWorld() { Engine::Get().RemoveSubsystem(this); }

void PhysicsWorld::FixedStep() { Step(Time::fixedDeltaTime()); }

void PhysicsWorld::OnEngineReset() {
  for (ProxyInfo& p : info_)
    if (p.collider) p.collider->proxy_ = -1;
  for (BodyInfo& b : bodies_)
    if (b.rb) b.rb->slot_ = -1;
  info_.clear();
  shapes_.clear();
  offX_.clear();
  offZ_.clear();
  dead_ = 0;
  serialCounter_ = 0;
  bodies_.resize(1);
  bodies_[0] = BodyInfo{};
  bodyPos_.resize(1);
  bodyW_.resize(1);
  freeBodies_.clear();
  previous_.clear();
  current_.clear();
  events_.clear();
  cellSize_ = 1.0f;
  queryGridValid_ = false;
  settings = PhysicsSettings{};
  stats_ = PhysicsStats{};
  Layers::ResetToDefaults();
}

// ---- registration ------------------------------------------------------------

uint8_t PhysicsWorld::LayerOf(const Collider& c) const {
  int layer = c.gameObject() ? c.gameObject()->layer() : 0;
  return static_cast<uint8_t>(layer >= 0 && layer < kLayerCount ? layer : 0);
}

uint32_t PhysicsWorld::FindBody(const Collider& c) const {
  for (Transform* t = c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->slot_ >= 0) return static_cast<uint32_t>(rb->slot_);
    }
  }
  return 0;
}

void PhysicsWorld::Reattach(uint32_t proxy) {
  ProxyInfo& p = info_[proxy];
  uint32_t body = FindBody(*p.collider);
  if (body == p.body) return;
  --bodies_[p.body].attached;
  ++bodies_[body].attached;
  p.body = body;
}

void PhysicsWorld::ReattachSubtree(GameObject& go) {
  for (const auto& comp : go.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (c && c->proxy_ >= 0) Reattach(static_cast<uint32_t>(c->proxy_));
  }
  for (Transform* child : go.transform()->children()) ReattachSubtree(*child->gameObject());
}

void PhysicsWorld::ReadProxy(uint32_t i) {
  ProxyInfo& p = info_[i];
  p.collider->ReadWorldShape(shapes_[i]);
  p.layer = LayerOf(*p.collider);
  p.trigger = p.collider->isTrigger();
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.proxy_ >= 0) return;
  uint32_t i = static_cast<uint32_t>(info_.size());
  c.proxy_ = static_cast<int32_t>(i);
  c.serial_ = ++serialCounter_;
  uint32_t body = FindBody(c);
  ++bodies_[body].attached;
  info_.push_back({&c, c.serial_, body, 0, false});
  shapes_.emplace_back();
  offX_.push_back(0.0f);
  offZ_.push_back(0.0f);
  ReadProxy(i);
  queryGridValid_ = false;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.proxy_ < 0) return;
  ProxyInfo& p = info_[static_cast<size_t>(c.proxy_)];
  --bodies_[p.body].attached;
  p.collider = nullptr;
  p.body = 0;
  c.proxy_ = -1;
  ++dead_;
  queryGridValid_ = false;
}

void PhysicsWorld::RefreshCollider(Collider& c) {
  if (c.proxy_ < 0) return;
  ReadProxy(static_cast<uint32_t>(c.proxy_));
  queryGridValid_ = false;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.slot_ >= 0) return;
  uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
    bodyPos_.push_back({});
    bodyW_.push_back(0.0f);
  }
  bodies_[slot] = BodyInfo{};
  bodies_[slot].rb = &rb;
  rb.slot_ = static_cast<int32_t>(slot);
  // Colliders enabled before the body move with it from now on.
  if (rb.gameObject()) ReattachSubtree(*rb.gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  uint32_t slot = static_cast<uint32_t>(rb.slot_);
  rb.slot_ = -1;
  if (bodies_[slot].attached > 0) {
    for (uint32_t i = 0; i < info_.size(); ++i)
      if (info_[i].collider && info_[i].body == slot) Reattach(i);
  }
  bodies_[slot] = BodyInfo{};
  freeBodies_.push_back(slot);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
  return c.proxy_ >= 0 ? bodies_[info_[static_cast<size_t>(c.proxy_)].body].rb : nullptr;
}

int PhysicsWorld::FindProxy(uint32_t serial) const {
  // Proxies stay in registration order, so serials are sorted.
  auto it =
      std::lower_bound(info_.begin(), info_.end(), serial, [](const ProxyInfo& p, uint32_t s) { return p.serial < s; });
  if (it == info_.end() || it->serial != serial || !it->collider) return -1;
  return static_cast<int>(it - info_.begin());
}

// ---- the step ----------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  if (stepping_ || delivering_) {
    Log::Error("PhysicsWorld: a step was asked for inside a physics step or contact hook; ignored");
    return;
  }
  stepping_ = true;
  Compact();
  Reserve();
  SyncBodies(dt);
  SyncProxies();
  FindContacts();
  SortPairs();
  DiffPairs();
  Solve();
  previous_.swap(current_);
  WriteBack();
  queryGridValid_ = false;
  stepping_ = false;
  DeliverEvents();
}

void PhysicsWorld::Reserve() {
  // Every collider may enter or leave a trigger in one step (a crowd crossing
  // a gate): room for that is made as the world grows, not mid-run.
  const size_t room = info_.size() * 2 + 16;
  if (events_.capacity() >= room) return;
  for (auto* list : {&events_, &enters_}) list->reserve(room);
  for (auto* list : {&found_, &sorted_}) list->reserve(room);
  for (auto* list : {&previous_, &current_}) list->reserve(room);
  solver_.reserve(room * 8);
  solverKeys_.reserve(room * 8);
  order_.reserve(room * 8);
  fours_.reserve(room * 2 + 1);
  ringCounts_.reserve(kRings * 16 + 1);
}

void PhysicsWorld::Compact() {
  if (dead_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < info_.size(); ++r) {
    if (!info_[r].collider) continue;
    if (w != r) {
      info_[w] = info_[r];
      shapes_[w] = shapes_[r];
      info_[w].collider->proxy_ = static_cast<int32_t>(w);
    }
    ++w;
  }
  info_.resize(w);
  shapes_.resize(w);
  offX_.resize(w);
  offZ_.resize(w);
  dead_ = 0;
}

void PhysicsWorld::SyncBodies(float dt) {
  for (size_t b = 1; b < bodies_.size(); ++b) {
    BodyInfo& body = bodies_[b];
    if (!body.rb) {
      bodyW_[b] = 0.0f;
      continue;
    }
    Vector3 p = body.rb->transform()->position();
    body.start = p;
    body.dynamic = !body.rb->isKinematic();
    body.dy = 0.0f;
    bodyW_[b] = body.dynamic ? 1.0f / body.rb->mass() : 0.0f;
    if (body.dynamic) {
      Vector3 v = body.rb->velocity();
      p += v * dt;
      body.dy = v.y * dt;
    }
    bodyPos_[b] = {p.x, p.z};
  }
}

void PhysicsWorld::SyncProxies() {
  const size_t n = info_.size();
  for (size_t i = 0; i < n; ++i) {
    ReadProxy(static_cast<uint32_t>(i));
    WorldShape& s = shapes_[i];
    const uint32_t b = info_[i].body;
    if (b == 0) {
      offX_[i] = s.x;
      offZ_[i] = s.z;
    } else {
      const BodyInfo& body = bodies_[b];
      offX_[i] = s.x - body.start.x;
      offZ_[i] = s.z - body.start.z;
      s.x = bodyPos_[b].x + offX_[i];
      s.z = bodyPos_[b].z + offZ_[i];
      s.y += body.dy;
    }
  }
}

void PhysicsWorld::FindContacts() {
  found_.clear();
  solver_.clear();
  solverKeys_.clear();
  solverGeneral_.clear();
  stats_.candidatePairs = 0;
  stats_.solverPairs = 0;
  stats_.contacts = 0;
  for (int l = 0; l < kLayerCount; ++l) {
    collides_[l] = Layers::CollisionMask(l);
    reports_[l] = Layers::CollisionEventMask(l);
  }
  PairContext ctx;
  if (!BuildPairGrid(ctx)) return;
  FillNearData();

  const float contactFar = ctx.contactOffset, nearFar = ctx.exitGap;
  grid_.ForEachPair(boxes_.data(), [&](uint32_t a, uint32_t b) {
    const NearData& na = near_[a];
    const NearData& nb = near_[b];
    if (!(na.crowd & nb.crowd)) {
      TestPair(a, b, ctx);
      return;
    }
    // Two solid circles on dynamic bodies: the crowd, the bulk of the pairs.
    // The tests are taken together, without branches: about a third of the
    // pairs fail, with no pattern.
    const bool meets =
        (na.body != nb.body) & ((collides_[na.layer] >> nb.layer) & 1u) & (na.y0 < nb.y1) & (nb.y0 < na.y1);
    ctx.candidates += meets ? 1 : 0;
    const float dx = nb.x - na.x, dz = nb.z - na.z, radii = na.r + nb.r;
    const float d2 = dx * dx + dz * dz;
    const float far = radii + ctx.reach;
    if (!(meets & (d2 < far * far))) return;
    const float touch = radii + contactFar;
    const bool solid = d2 < touch * touch;
    ctx.touching += solid ? 1 : 0;
    if (reports_[na.layer] & (1u << nb.layer)) {
      const float nearLimit = radii + nearFar;
      const uint8_t kind = solid ? kSolid : d2 < nearLimit * nearLimit ? kNear : kNone;
      if (kind != kNone) found_.push_back({a, b, kind});
    }
    AddCirclePair(a, b);
  });
  stats_.candidatePairs = ctx.candidates;
  stats_.contacts = ctx.touching;
  OrderSolverPairs();
  stats_.solverPairs = static_cast<int>(solver_.size() + solverGeneral_.size());
}

// Boxes of every proxy; the grid's cells are sized from the moving shapes
// (the crowd), and static scenery away from every mover is left out: it
// never pairs with other static scenery. Sets the step's reach and gaps in
// `ctx`; false when nothing moves (then nothing can pair).
bool PhysicsWorld::BuildPairGrid(PairContext& ctx) {
  const uint32_t n = static_cast<uint32_t>(info_.size());
  const float contactOffset = std::max(0.0f, settings.contactOffset);
  boxes_.resize(n);
  include_.resize(n);
  float typical = 0.0f;
  // A second round only after a pile was opened out (SpreadPiles).
  for (int round = 0;; ++round) {
    sizes_.clear();
    Aabb2 movers{0, 0, 0, 0};
    bool anyMover = false;
    for (uint32_t i = 0; i < n; ++i) {
      const WorldShape& s = shapes_[i];
      const float ex = s.extentX(), ez = s.extentZ();
      boxes_[i] = {s.x - ex, s.z - ez, s.x + ex, s.z + ez};
      if (info_[i].body == 0) continue;
      sizes_.push_back(2.0f * std::max(ex, ez));
      const Aabb2& b = boxes_[i];
      movers = anyMover ? Aabb2{std::min(movers.minX, b.minX), std::min(movers.minZ, b.minZ),
                                std::max(movers.maxX, b.maxX), std::max(movers.maxZ, b.maxZ)}
                        : b;
      anyMover = true;
    }
    if (!anyMover) return false;
    auto mid = sizes_.begin() + static_cast<long>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), mid, sizes_.end());
    typical = std::max(*mid, 1e-3f);
    ctx.contactOffset = contactOffset;
    // Pairs nearer than this go to the separation: within one step a push can
    // carry a body that far into a neighbour.
    ctx.reach = std::max(contactOffset, kSolverReach * typical);
    ctx.exitGap = std::max(2.0f * contactOffset, 0.1f * typical);
    const float half = ctx.reach * 0.5f;
    movers = {movers.minX - ctx.reach, movers.minZ - ctx.reach, movers.maxX + ctx.reach, movers.maxZ + ctx.reach};
    for (uint32_t i = 0; i < n; ++i) {
      Aabb2& b = boxes_[i];
      b = {b.minX - half, b.minZ - half, b.maxX + half, b.maxZ + half};
      include_[i] = info_[i].body != 0 || b.Overlaps(movers) ? 1 : 0;
    }
    // A little over the typical box: boxes of exactly the typical size must
    // not round past the cell and be handled as large ones.
    cellSize_ = (typical + ctx.reach) * 1.01f;
    grid_.Build(boxes_.data(), include_.data(), n, cellSize_);
    if (round > 0 || grid_.mostInACell() <= kPileCell || !SpreadPiles(typical)) break;
    // The bodies of the pile have moved: so have their shapes.
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t b = info_[i].body;
      if (b == 0 || !inPile_[b]) continue;
      shapes_[i].x = bodyPos_[b].x + offX_[i];
      shapes_[i].z = bodyPos_[b].z + offZ_[i];
    }
  }
  MeasureOutward(typical);
  return true;
}

// What the pair test reads, one record per proxy side by side.
void PhysicsWorld::FillNearData() {
  const uint32_t n = static_cast<uint32_t>(info_.size());
  near_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const WorldShape& s = shapes_[i];
    const ProxyInfo& p = info_[i];
    const bool pushed = bodyW_[p.body] > 0.0f;
    near_[i] = {s.x,
                s.z,
                s.r,
                s.y - s.halfHeight,
                s.y + s.halfHeight,
                p.body,
                p.serial,
                p.layer,
                p.trigger,
                s.circle(),
                pushed,
                s.circle() && pushed && !p.trigger};
  }
}

void PhysicsWorld::TestPair(uint32_t a, uint32_t b, PairContext& ctx) {
  const NearData& na = near_[a];
  const NearData& nb = near_[b];
  if (na.body == nb.body) return;  // static with static, or one body's own colliders
  if (!(collides_[na.layer] & (1u << nb.layer))) return;
  if (!(na.y0 < nb.y1 && nb.y0 < na.y1)) return;  // height ranges apart
  ++ctx.candidates;
  const bool trigger = na.trigger || nb.trigger;
  const bool solver = !trigger && (na.pushed || nb.pushed);
  const bool circles = na.circle && nb.circle;
  float depth;
  if (circles) {
    const float dx = nb.x - na.x, dz = nb.z - na.z, radii = na.r + nb.r;
    const float d2 = dx * dx + dz * dz;
    const float far = radii + (solver ? ctx.reach : ctx.contactOffset);
    if (d2 >= far * far) return;
    depth = radii - std::sqrt(d2);
  } else {
    PlanarContact c;
    CollidePlanar(shapes_[a], shapes_[b], PairSeed(info_[a].serial, info_[b].serial), c);
    depth = c.depth;
  }
  if (trigger) {
    if (depth > 0.0f) {
      found_.push_back({a, b, kTrigger});
      ++ctx.touching;
    }
    return;
  }
  const uint8_t kind = depth > -ctx.contactOffset ? kSolid : depth > -ctx.exitGap ? kNear : kNone;
  ctx.touching += kind == kSolid ? 1 : 0;
  // Only pairs whose layers report collision hooks are tracked from step to step.
  if (kind != kNone && (reports_[na.layer] & (1u << nb.layer))) found_.push_back({a, b, kind});
  if (!solver || !(depth > -ctx.reach)) return;
  // A dynamic body touching something that does not give way is braced by it.
  if (kind == kSolid && !(na.pushed && nb.pushed)) braced_[na.pushed ? na.body : nb.body] = 1;
  if (circles)
    AddCirclePair(a, b);
  else
    AddGeneralPair(a, b);
}

void PhysicsWorld::SortPairs() {
  // Counting sort by the first proxy, then each run by the second: the result
  // is in registration order of both sides, whatever order the grid gave.
  const uint32_t n = static_cast<uint32_t>(info_.size());
  counts_.assign(n + 1, 0);
  for (const IndexPair& p : found_) ++counts_[p.a + 1];
  for (uint32_t i = 0; i < n; ++i) counts_[i + 1] += counts_[i];
  sorted_.resize(found_.size());
  for (const IndexPair& p : found_) sorted_[counts_[p.a]++] = p;
  // counts_[i] is now the end of run i (and the start of run i + 1).
  uint32_t begin = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t end = counts_[i];
    if (end - begin > 1) {
      auto first = sorted_.begin() + begin, last = sorted_.begin() + end;
      if (end - begin <= 16) {
        for (auto it = first + 1; it != last; ++it)
          for (auto j = it; j != first && (j - 1)->b > j->b; --j) std::iter_swap(j, j - 1);
      } else {
        std::sort(first, last, [](const IndexPair& x, const IndexPair& y) { return x.b < y.b; });
      }
    }
    begin = end;
  }
  current_.resize(sorted_.size());
  for (size_t k = 0; k < sorted_.size(); ++k) {
    const IndexPair& p = sorted_[k];
    current_[k] = {info_[p.a].serial, info_[p.b].serial, p.kind};
  }
  stats_.colliders = static_cast<int>(n);
  stats_.bodies = static_cast<int>(bodies_.size() - 1 - freeBodies_.size());
}

void PhysicsWorld::QueueEvent(std::vector<PendingEvent>& list, EventKind kind, uint32_t a, uint32_t b) {
  const WorldShape& sa = shapes_[a];
  const WorldShape& sb = shapes_[b];
  PlanarContact c;
  CollidePlanar(sa, sb, PairSeed(info_[a].serial, info_[b].serial), c);
  float y0 = std::max(sa.y - sa.halfHeight, sb.y - sb.halfHeight);
  float y1 = std::min(sa.y + sa.halfHeight, sb.y + sb.halfHeight);
  PendingEvent e;
  e.kind = kind;
  e.a = info_[a].collider->id();
  e.b = info_[b].collider->id();
  e.serialA = info_[a].serial;
  e.serialB = info_[b].serial;
  e.point = {c.px, (y0 + y1) * 0.5f, c.pz};
  e.normal = {c.nx, 0.0f, c.nz};
  e.depth = c.depth;
  list.push_back(e);
}

void PhysicsWorld::DiffPairs() {
  // Both lists are sorted by (a, b): one merge finds the contacts that began
  // and ended. Exits
  // are queued first, then enters, each in pair order.
  events_.clear();
  enters_.clear();
  auto exitKind = [](uint8_t kind) { return kind == kTrigger ? EventKind::TriggerExit : EventKind::CollisionExit; };
  auto enterKind = [](uint8_t kind) { return kind == kTrigger ? EventKind::TriggerEnter : EventKind::CollisionEnter; };
  auto ended = [&](const PairKey& k) {
    if (k.kind == kNone) return;
    // A pair whose collider left the world ends without a hook.
    int a = FindProxy(k.a), b = FindProxy(k.b);
    if (a >= 0 && b >= 0) QueueEvent(events_, exitKind(k.kind), static_cast<uint32_t>(a), static_cast<uint32_t>(b));
  };
  auto began = [&](size_t j) {
    if (current_[j].kind != kNone) QueueEvent(enters_, enterKind(current_[j].kind), sorted_[j].a, sorted_[j].b);
  };
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size()) {
      ended(previous_[i++]);
      continue;
    }
    PairKey& c = current_[j];
    if (i == previous_.size()) {
      if (c.kind == kNear) c.kind = kNone;
      began(j++);
      continue;
    }
    const PairKey& p = previous_[i];
    if (p.a < c.a || (p.a == c.a && p.b < c.b)) {
      ended(p);
      ++i;
    } else if (c.a < p.a || (c.a == p.a && c.b < p.b)) {
      if (c.kind == kNear) c.kind = kNone;
      began(j);
      ++j;
    } else {
      if (c.kind == kNear) c.kind = p.kind == kSolid ? kSolid : kNone;
      if (p.kind != c.kind) {
        ended(p);
        began(j);
      }
      ++i;
      ++j;
    }
  }
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  stats_.events = static_cast<int>(events_.size());
}

void PhysicsWorld::WriteBack() {
  for (size_t b = 1; b < bodies_.size(); ++b) {
    const BodyInfo& body = bodies_[b];
    if (!body.rb || !body.dynamic) continue;
    Vector3 p{bodyPos_[b].x, body.start.y + body.dy, bodyPos_[b].z};
    if (p != body.start) body.rb->transform()->SetPosition(p);
  }
  for (size_t i = 0; i < info_.size(); ++i) {
    const uint32_t b = info_[i].body;
    shapes_[i].x = bodyPos_[b].x + offX_[i];
    shapes_[i].z = bodyPos_[b].z + offZ_[i];
  }
}

// ---- delivery of contact hooks ---------------------------------------------

void PhysicsWorld::DeliverSide(const PendingEvent& e, bool sideA) {
  const ObjectId selfId = sideA ? e.a : e.b;
  const ObjectId otherId = sideA ? e.b : e.a;
  auto* self = static_cast<Collider*>(Object::Resolve(selfId));
  auto* other = static_cast<Collider*>(Object::Resolve(otherId));
  if (!self || !other || !self->gameObject()) return;

  // Every component of the collider's object, and of its body's object when
  // the collider sits on a child of the body. Hooks may add or destroy
  // components and objects, so the receivers are listed first, by id.
  receivers_.clear();
  GameObject* go = self->gameObject();
  // The transform (always first) has no contact hooks.
  for (size_t k = 1; k < go->components().size(); ++k) receivers_.push_back(go->components()[k]->id());
  if (Rigidbody* rb = BodyOf(*self); rb && rb->gameObject() != go) {
    const auto& list = rb->gameObject()->components();
    for (size_t k = 1; k < list.size(); ++k) receivers_.push_back(list[k]->id());
  }

  Collision collision;
  const bool isCollision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
  if (isCollision) {
    collision.thisCollider = self;
    collision.point = e.point;
    collision.normal = sideA ? -e.normal : e.normal;
    collision.separation = -e.depth;
  }
  for (size_t k = 0; k < receivers_.size(); ++k) {
    auto* c = static_cast<Component*>(Object::Resolve(receivers_[k]));
    other = static_cast<Collider*>(Object::Resolve(otherId));
    if (!c || !other) continue;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        ComponentHooks::TriggerEnter(*c, other);
        break;
      case EventKind::TriggerExit:
        ComponentHooks::TriggerExit(*c, other);
        break;
      case EventKind::CollisionEnter:
      case EventKind::CollisionExit:
        collision.collider = other;
        collision.gameObject = other->gameObject();
        collision.rigidbody = BodyOf(*other);
        if (e.kind == EventKind::CollisionEnter)
          ComponentHooks::CollisionEnter(*c, collision);
        else
          ComponentHooks::CollisionExit(*c, collision);
        break;
    }
  }
}

void PhysicsWorld::DeliverEvents() {
  delivering_ = true;
  // A hook may disable, destroy or re-enable colliders of later events: an
  // event runs only while both colliders are still in the world with the
  // registration it was found with, and neither is being destroyed.
  auto current = [](ObjectId id, uint32_t serial) -> Collider* {
    auto* c = static_cast<Collider*>(Object::Resolve(id));
    if (!c || c->proxy_ < 0 || c->serial_ != serial || c->IsMarkedForDestroy()) return nullptr;
    if (!c->gameObject() || c->gameObject()->IsMarkedForDestroy()) return nullptr;
    return c;
  };
  for (size_t k = 0; k < events_.size(); ++k) {
    const PendingEvent e = events_[k];
    if (!current(e.a, e.serialA) || !current(e.b, e.serialB)) continue;
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
  delivering_ = false;
}

// ---- queries -----------------------------------------------------------------

void PhysicsWorld::EnsureQueryGrid() {
  if (queryGridValid_) return;
  const uint32_t n = static_cast<uint32_t>(info_.size());
  queryItems_.clear();
  for (uint32_t i = 0; i < n; ++i) {
    ProxyInfo& p = info_[i];
    if (!p.collider) continue;
    // Layers may have changed since the step; queries filter on them.
    p.layer = LayerOf(*p.collider);
    const WorldShape& s = shapes_[i];
    const float ex = s.extentX(), ez = s.extentZ();
    physics_detail::QueryGrid::Item item;
    item.x = s.x;
    item.y = s.y;
    item.z = s.z;
    item.circle = s.circle() ? 1 : 0;
    item.r = item.circle ? s.r : std::sqrt(ex * ex + ez * ez);
    float y0 = s.y, y1 = s.y;
    if (item.circle) physics_detail::CoreSegment(s, y0, y1);
    item.core = 0.5f * (y1 - y0);
    item.index = i;
    item.layerBit = LayerBit(p.layer);
    item.trigger = p.trigger ? 1 : 0;
    item.large = !(2.0f * ex <= cellSize_ && 2.0f * ez <= cellSize_) ? 1 : 0;
    queryItems_.push_back(item);
  }
  queryGrid_.Build(queryItems_, cellSize_);
  queryGridValid_ = true;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggers triggers) {
  if (results.empty() || !(radius >= 0.0f)) return 0;
  EnsureQueryGrid();
  // Only the cells the sphere can reach are looked at, nearest first. Hits
  // are kept in order, at most as many as the caller's buffer holds; once it
  // is full, cells farther than its farthest hit are passed over. (A big
  // buffer collects every hit and sorts once.)
  const size_t k = results.size();
  const bool bounded = k <= kSmallQueryBuffer;
  // A hit is one number: the squared distance's bits (as it is never
  // negative, they order as the distance does) above the proxy, so nearer
  // first and ties by registration are one comparison.
  auto key = [](float distance, uint32_t proxy) {
    return (static_cast<uint64_t>(std::bit_cast<uint32_t>(distance)) << 32) | proxy;
  };
  hits_.clear();
  // A small buffer's hits are kept here: while it is not full hits are only
  // added; once it is, a nearer hit takes the place of the farthest one.
  uint64_t kept[kSmallQueryBuffer];
  size_t used = 0;
  uint64_t worst = ~uint64_t{0};
  size_t worstAt = 0;
  auto findWorst = [&] {
    uint64_t w = kept[0];
    size_t at = 0;
    for (size_t j = 1; j < used; ++j) {
      const bool farther = kept[j] > w;
      w = farther ? kept[j] : w;
      at = farther ? j : at;
    }
    worst = w;
    worstAt = at;
  };
  const Aabb2 q{center.x - radius, center.z - radius, center.x + radius, center.z + radius};
  const bool withTriggers = triggers != QueryTriggers::Ignore;
  auto visit = [&](const physics_detail::QueryGrid::Item& item) {
    // Every test at once, without branches: in a crowd most entries fail one
    // of them, with no pattern. A box is tested against its bounding circle
    // here and exactly below (boxes are few).
    const float dx = center.x - item.x, dz = center.z - item.z;
    const float dy = center.y - item.y;
    const float reach = radius + item.r;
    const float planar = dx * dx + dz * dz;
    const float gy = item.circle ? std::max(std::fabs(dy) - item.core, 0.0f) : 0.0f;  // to the core's height range
    const bool meets = planar + gy * gy <= reach * reach;
    const bool wanted = (mask & item.layerBit) != 0 && (withTriggers || !item.trigger);
    const uint64_t hit = (meets & wanted) ? key(planar + dy * dy, item.index) : ~uint64_t{0};
    if (hit >= worst) return;  // does not meet, or would not make the list
    if (!item.circle && !physics_detail::OverlapsSphere(shapes_[item.index], center, radius)) return;
    if (!bounded) {
      hits_.push_back(hit);
    } else if (used < k) {
      kept[used++] = hit;
      if (used == k) findWorst();
    } else {
      kept[worstAt] = hit;
      findWorst();
    }
  };
  queryGrid_.Query(q, center.x, center.z, visit, [&] {
    return worst == ~uint64_t{0} ? std::numeric_limits<float>::infinity()
                                 : std::bit_cast<float>(static_cast<uint32_t>(worst >> 32));
  });
  if (bounded) {
    // A handful, all different: each goes to the place its rank gives,
    // counted without branches (a sort's comparisons here have no pattern).
    for (size_t i = 0; i < used; ++i) {
      size_t rank = 0;
      for (size_t j = 0; j < used; ++j) rank += kept[j] < kept[i] ? 1 : 0;
      results[rank] = info_[static_cast<uint32_t>(kept[i])].collider;
    }
    return static_cast<int>(used);
  }
  const size_t count = std::min(hits_.size(), k);
  std::partial_sort(hits_.begin(), hits_.begin() + static_cast<long>(count), hits_.end());
  for (size_t j = 0; j < count; ++j) results[j] = info_[static_cast<uint32_t>(hits_[j])].collider;
  return static_cast<int>(count);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
  const float length = direction.magnitude();
  if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
  const Vector3 d = direction / length;
  bool found = false;
  float best = maxDistance;
  for (size_t i = 0; i < info_.size(); ++i) {
    const ProxyInfo& p = info_[i];
    if (!p.collider) continue;
    if (!(mask & LayerBit(LayerOf(*p.collider)))) continue;
    if (triggers == QueryTriggers::Ignore && p.collider->isTrigger()) continue;
    float t;
    Vector3 n;
    if (physics_detail::RaycastShape(shapes_[i], origin, d, best, t, n) && (!found || t < best)) {
      found = true;
      best = t;
      hit.collider = p.collider;
      hit.distance = t;
      hit.normal = n;
      hit.point = origin + d * t;
    }
  }
  return found;
}

void PhysicsWorld::SyncTransforms() {
  for (uint32_t i = 0; i < info_.size(); ++i)
    if (info_[i].collider) ReadProxy(i);
  queryGridValid_ = false;
}

}  // namespace sw
