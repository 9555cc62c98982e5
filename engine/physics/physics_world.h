// Internal to engine/physics: the one physics world of the game.
//
// Game code uses the components (colliders, Rigidbody) and Physics; this
// header is for the physics folder, its tests and its benchmark.
//
// Data layout: one proxy per enabled collider, kept in registration order
// (removal leaves a hole that the next step closes, keeping the order), and
// one body slot per enabled Rigidbody; slot 0 is the static world (colliders
// without a body). During a step a proxy's planar centre is its body's
// position plus a fixed offset, so separation moves bodies, not colliders.
//
// A step finds pairs on a dense grid over the movers (broad_phase.h), with a
// short path for the bulk of them (two solid circles on dynamic bodies: the
// crowd). The separation runs ring by ring outward from the crowd's middle,
// and a body pressed against something that does not move is pushed off it
// first, so a packed crowd spreads in a few passes. A pile far denser than
// that (many members spawned on one spot) would put every pair of it in
// reach: it is opened out to a packed disc before the pairs are looked for,
// so the pairs held stay a few per body. Pairs
// whose contact anyone may hear about (triggers, and solid pairs on layers
// that report collision hooks) are kept sorted from step to step to find
// enters and exits, while pairs to keep apart go straight to the separation.
// Overlap queries search their own grid (query_grid.h), rebuilt at most once
// per step, nearest cells first.
#pragma once

#include <cstdint>
#include <span>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/physics.h"
#include "engine/physics/query_grid.h"
#include "engine/physics/shape_tests.h"

namespace sw {

class Collider;
class GameObject;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
 public:
  /// The world; registers itself with the engine on first use.
  static PhysicsWorld& Get();
  ~PhysicsWorld() override;

  void FixedStep() override;
  void OnEngineReset() override;
  /// One step of `dt` seconds (FixedStep passes the engine's fixed step).
  void Step(float dt);

  // Called by the components.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefreshCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  Rigidbody* BodyOf(const Collider& collider) const;

  int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask, QueryTriggers triggers);
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
               QueryTriggers triggers);
  void SyncTransforms();

  PhysicsSettings settings;
  const PhysicsStats& stats() const { return stats_; }

 private:
  using WorldShape = physics_detail::WorldShape;
  using Aabb2 = physics_detail::Aabb2;

  PhysicsWorld();

  struct ProxyInfo {
    Collider* collider;  // null: removed, the hole closes at the next step
    uint32_t serial;
    uint32_t body;
    uint8_t layer;
    bool trigger;
  };
  struct BodyInfo {
    Rigidbody* rb = nullptr;
    Vector3 start;  // transform position read at the step start
    float dy = 0;   // vertical move by velocity this step
    uint32_t attached = 0;
    bool dynamic = false;
  };
  // kNear: solid pair a little apart; it stays in contact if it was, so a
  // crowd jostling at the contact distance does not flicker in and out.
  enum ContactKind : uint8_t { kNone = 0, kTrigger = 1, kSolid = 2, kNear = 3 };
  struct PairKey {  // a pair found by a step, by registration serials (a < b)
    uint32_t a, b;
    uint8_t kind;  // touching as a trigger or solid pair, or not touching
  };
  struct IndexPair {  // a pair whose contact is tracked from step to step
    uint32_t a, b;
    uint8_t kind;
  };
  struct NearData {  // what the broad phase's pair test reads of a proxy
    float x, z, r;
    float y0, y1;  // height range
    uint32_t body;
    uint32_t serial;
    uint8_t layer;
    bool trigger, circle;
    bool pushed;  // on a dynamic body
    bool crowd;   // a solid circle on a dynamic body
  };
  struct PairContext {  // what a step's pair tests share
    float contactOffset, reach, exitGap;
    int candidates = 0, touching = 0;
  };
  struct BodyPos {  // a body's planar position during a step
    float x = 0, z = 0;
  };
  struct CirclePair {  // two circles to keep apart, as found
    uint32_t ba, bb;   // bodies
    float ox, oz;      // b's proxy offset minus a's
    float radii;
    uint32_t seed;
  };
  struct alignas(16) CircleFour {  // four circle pairs in the order separated, lane by lane
    float ox[4], oz[4], radii[4];
    float fa[4], fb[4];  // share of the push each body takes
    uint32_t ba[4], bb[4], seed[4];
    bool independent;  // no moving body twice: the four go at once
  };
  struct SolverPair {          // any other two shapes to keep apart
    uint32_t ba, bb;           // bodies
    float oax, oaz, obx, obz;  // proxy offsets from the bodies
    float fa, fb;              // share of the push each body takes
    uint32_t pa, pb;           // proxies, for the shape test
    uint32_t seed;
  };
  enum class EventKind : uint8_t { TriggerExit, CollisionExit, TriggerEnter, CollisionEnter };
  struct PendingEvent {
    EventKind kind;
    ObjectId a, b;
    uint32_t serialA, serialB;
    Vector3 point, normal;  // normal from a toward b
    float depth;
  };

  uint32_t FindBody(const Collider& collider) const;
  void Reattach(uint32_t proxy);
  void ReattachSubtree(GameObject& go);
  uint8_t LayerOf(const Collider& collider) const;
  int FindProxy(uint32_t serial) const;
  void ReadProxy(uint32_t proxy);
  void Compact();
  void Reserve();
  void SyncBodies(float dt);
  void SyncProxies();
  void FindContacts();
  bool BuildPairGrid(PairContext& ctx);
  void FillNearData();
  void SortPairs();
  void DiffPairs();
  void TestPair(uint32_t a, uint32_t b, PairContext& ctx);
  void MeasureOutward(float ringWidth);
  bool SpreadPiles(float typical);
  void AddCirclePair(uint32_t a, uint32_t b);
  void AddGeneralPair(uint32_t a, uint32_t b);
  void OrderSolverPairs();
  void GroupSolverPairs();
  void QueueEvent(std::vector<PendingEvent>& list, EventKind kind, uint32_t a, uint32_t b);
  void Solve();
  /// The share of the push each body of the four's first `lanes` pairs takes.
  void ShareOut(CircleFour& f, size_t lanes) const;
  /// Lane j's push; returns its depth (0 when apart).
  static float SeparateLane(const CircleFour& f, size_t j, BodyPos* pos);
#if defined(__SSE2__) || defined(_M_X64)
  /// An independent four at once; false (nothing done) when two centres
  /// coincide.
  static bool SeparateFour(const CircleFour& f, BodyPos* pos, __m128& deepest);
#endif
  void WriteBack();
  void DeliverEvents();
  void DeliverSide(const PendingEvent& e, bool sideA);
  void EnsureQueryGrid();
  /// Pairs closer than this many typical shape sizes are separated.
  static constexpr float kSolverReach = 0.5f;
  /// How much a body nearer the crowd's middle gives way, against one outside it.
  static constexpr float kInwardGive = 0.25f;
  /// Rings of the separation order (one typical shape size wide).
  static constexpr uint32_t kRings = 1024;
  /// A grid cell holding more shapes than this (about nine times what a
  /// packed crowd puts in one) is a pile: see SpreadPiles.
  static constexpr uint32_t kPileCell = 24;
  /// A pile's k-th member from its middle stands at least this many typical
  /// shape sizes times sqrt(k + 1/2) from it: a disc a little looser than a
  /// packed crowd (which would be 0.53), so few are left overlapping.
  static constexpr float kPileSpacing = 0.6f;
  /// OverlapSphere keeps the nearest hits in order up to this buffer size.
  static constexpr size_t kSmallQueryBuffer = 32;
  static uint32_t PairSeed(uint32_t serialA, uint32_t serialB) { return serialA * 0x9E3779B1u + serialB; }

  // proxies
  std::vector<ProxyInfo> info_;
  std::vector<WorldShape> shapes_;  // world space: after a step, where it left them
  std::vector<float> offX_, offZ_;
  uint32_t dead_ = 0;
  uint32_t serialCounter_ = 0;
  // bodies
  std::vector<BodyInfo> bodies_;
  std::vector<BodyPos> bodyPos_;  // planar position during a step
  std::vector<float> bodyW_;      // inverse mass; 0 for static and kinematic
  std::vector<uint32_t> freeBodies_;
  // step scratch
  physics_detail::UniformGrid grid_;
  std::vector<Aabb2> boxes_;
  std::vector<uint8_t> include_;
  std::vector<NearData> near_;
  std::vector<float> sizes_;
  std::vector<IndexPair> found_, sorted_;
  std::vector<uint32_t> counts_;
  std::vector<PairKey> previous_, current_;
  std::vector<PendingEvent> enters_;
  std::vector<CirclePair> solver_;
  std::vector<uint32_t> order_;  // solver_ in the order of separation
  std::vector<CircleFour> fours_;
  std::vector<uint16_t> solverKeys_;  // ring of each circle pair
  std::vector<uint32_t> ringCounts_;
  std::vector<float> outward_;   // per body: distance from the crowd's middle, in rings
  std::vector<uint8_t> braced_;  // per body: next to a static or kinematic collider this step
  std::vector<SolverPair> solverGeneral_;
  struct PileCell {
    int64_t cx, cz;
  };
  struct PileBody {
    uint32_t group, body;
    float d2;       // squared distance from the pile's middle
    float radius;   // where it goes: this far from the middle,
    float angle;    // in this direction,
    uint32_t ring;  // on this ring
  };
  std::vector<PileCell> pileCells_, pileQueue_;
  std::vector<uint32_t> pileGroup_;  // per grid cell: the patch it joined (0: none yet)
  std::vector<PileBody> pileBodies_;
  std::vector<uint8_t> inPile_;  // per body
  std::vector<PendingEvent> events_;
  std::vector<ObjectId> receivers_;
  LayerMask collides_[kLayerCount] = {};
  LayerMask reports_[kLayerCount] = {};
  float cellSize_ = 1.0f;
  bool stepping_ = false;
  bool delivering_ = false;
  // queries
  bool queryGridValid_ = false;
  physics_detail::QueryGrid queryGrid_;
  std::vector<physics_detail::QueryGrid::Item> queryItems_;
  std::vector<uint64_t> hits_;  // squared distance bits above the proxy

  PhysicsStats stats_;
};

}  // namespace sw
