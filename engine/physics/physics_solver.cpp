// The separation of a physics step: the pairs found by the step's contact
// search are ordered, grouped four by four and pushed apart, pass after pass
// (see physics_world.h for the data layout).
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace sw {

using physics_detail::CollidePlanar;
using physics_detail::PlanarContact;

namespace {
// 1 / sqrt(x) for x > 0, to about 1e-6 relative: the hardware estimate and one
// Newton step, much shorter than a square root and a division in a row.
inline float InverseSqrt(float x) {
#if defined(__SSE__) || defined(_M_X64)
  float e = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
  return e * (1.5f - 0.5f * x * e * e);
#else
  return 1.0f / std::sqrt(x);
#endif
}
}  // namespace

// ---- piles ---------------------------------------------------------------------

bool PhysicsWorld::SpreadPiles(float typical) {
  // Members spawned on one spot all overlap each other: separating them pair
  // by pair would hold every pair of the pile, the square of its size. So a
  // pile (grid cells far fuller than a packed crowd makes them, and the
  // crowded cells next to them) is opened out first, in one go: its dynamic
  // bodies are ranked by distance from the pile's middle and the k-th is
  // moved straight outward, if nearer, to where the k-th of a packed disc
  // would stand. Directions and the order from the middle are kept, and no
  // one already outside that disc moves; the separation then evens out
  // what is left, with a few pairs per body.
  const int64_t width = grid_.width(), height = grid_.height();
  pileCells_.clear();
  grid_.ForEachCrowdedCell(kPileCell, [&](int64_t cx, int64_t cz, uint32_t, uint32_t) {
    pileCells_.push_back({cx, cz});
  });
  if (pileCells_.empty()) return false;
  // A pile and the crowd it stands in are one: from each crowded cell, the
  // cells next to it that hold a dynamic body, and so on (cell by cell
  // outward, in a fixed order). Each such patch is opened out on its own.
  // Room for the largest grid and every body at the first pile, so piles
  // that come and go in a fight allocate nothing after it.
  const size_t mostCells = physics_detail::GridFrame::MaxCells(info_.size()) + 1;
  if (pileGroup_.capacity() < mostCells) {
    pileGroup_.reserve(mostCells);
    pileQueue_.reserve(mostCells);
    pileCells_.reserve(mostCells);
    pileBodies_.reserve(bodies_.size());
  }
  pileGroup_.assign(static_cast<size_t>(width * height), 0);
  inPile_.assign(bodies_.size(), 0);
  pileBodies_.clear();
  uint32_t groups = 0;
  const size_t seeds = pileCells_.size();
  for (size_t seed = 0; seed < seeds; ++seed) {
    const PileCell start = pileCells_[seed];
    if (pileGroup_[static_cast<size_t>(start.cx * height + start.cz)] != 0) continue;
    const uint32_t group = ++groups;
    pileGroup_[static_cast<size_t>(start.cx * height + start.cz)] = group;
    pileQueue_.assign(1, start);
    for (size_t q = 0; q < pileQueue_.size(); ++q) {
      const PileCell cell = pileQueue_[q];
      const uint32_t first = grid_.CellFirst(cell.cx, cell.cz);
      const uint32_t end = grid_.CellFirst(cell.cx, cell.cz + 1);
      for (uint32_t k = first; k < end; ++k) {
        const uint32_t body = info_[grid_.EntryIndex(k)].body;
        if (!(bodyW_[body] > 0.0f) || inPile_[body]) continue;
        inPile_[body] = 1;
        pileBodies_.push_back({group, body, 0.0f, 0.0f, 0.0f, 0});
      }
      for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dz = -1; dz <= 1; ++dz) {
          const int64_t nx = cell.cx + dx, nz = cell.cz + dz;
          if (nx < 0 || nz < 0 || nx >= width || nz >= height) continue;
          const size_t next = static_cast<size_t>(nx * height + nz);
          if (pileGroup_[next] != 0) continue;
          const uint32_t nFirst = grid_.CellFirst(nx, nz);
          const uint32_t nEnd = grid_.CellFirst(nx, nz + 1);
          bool dynamic = false;
          for (uint32_t k = nFirst; k < nEnd && !dynamic; ++k) dynamic = bodyW_[info_[grid_.EntryIndex(k)].body] > 0.0f;
          if (!dynamic) continue;
          pileGroup_[next] = group;
          pileQueue_.push_back({nx, nz});
        }
      }
    }
  }
  const float spacing = kPileSpacing * typical;
  // Rows of a packed crowd are this far apart; the moved bodies are laid on
  // rings this wide, evenly round each ring in the order of their own
  // directions (bodies on the very middle, which have none, in a sunflower's
  // order), so the disc comes out even, not clumped.
  const float ringWidth = 0.866f * typical;
  constexpr float kGoldenAngle = 2.3999632f;
  constexpr float kTurn = 6.2831853f;
  bool moved = false;
  for (size_t first = 0; first < pileBodies_.size();) {
    size_t end = first;
    double sx = 0, sz = 0;
    while (end < pileBodies_.size() && pileBodies_[end].group == pileBodies_[first].group) {
      sx += bodyPos_[pileBodies_[end].body].x;
      sz += bodyPos_[pileBodies_[end].body].z;
      ++end;
    }
    const float cx = static_cast<float>(sx / static_cast<double>(end - first));
    const float cz = static_cast<float>(sz / static_cast<double>(end - first));
    for (size_t k = first; k < end; ++k) {
      const BodyPos& p = bodyPos_[pileBodies_[k].body];
      pileBodies_[k].d2 = (p.x - cx) * (p.x - cx) + (p.z - cz) * (p.z - cz);
    }
    std::sort(pileBodies_.begin() + static_cast<long>(first), pileBodies_.begin() + static_cast<long>(end),
              [](const PileBody& x, const PileBody& y) { return x.d2 < y.d2 || (x.d2 == y.d2 && x.body < y.body); });
    // Those to move, in rank order, each with its radius and direction.
    size_t out = first;
    for (size_t k = first; k < end; ++k) {
      PileBody pb = pileBodies_[k];
      const float least = spacing * std::sqrt(static_cast<float>(k - first) + 0.5f);
      if (!(pb.d2 < least * least)) continue;  // far enough out (or at no number at all)
      const BodyPos& p = bodyPos_[pb.body];
      pb.radius = least;
      pb.ring = static_cast<uint32_t>(least / ringWidth);
      pb.angle = pb.d2 > 0.01f * spacing * spacing
                     ? std::atan2(p.z - cz, p.x - cx)
                     : std::remainder(kGoldenAngle * static_cast<float>(k - first), kTurn);
      pileBodies_[out++] = pb;
    }
    for (size_t a = first; a < out;) {
      size_t b = a;
      while (b < out && pileBodies_[b].ring == pileBodies_[a].ring) ++b;
      std::sort(pileBodies_.begin() + static_cast<long>(a), pileBodies_.begin() + static_cast<long>(b),
                [](const PileBody& x, const PileBody& y) {
                  return x.angle < y.angle || (x.angle == y.angle && x.body < y.body);
                });
      const float base = pileBodies_[a].angle, gap = kTurn / static_cast<float>(b - a);
      for (size_t k = a; k < b; ++k) {
        const PileBody& pb = pileBodies_[k];
        const float angle = base + gap * static_cast<float>(k - a);
        bodyPos_[pb.body] = {cx + std::cos(angle) * pb.radius, cz + std::sin(angle) * pb.radius};
        moved = true;
      }
      a = b;
    }
    first = end;
  }
  return moved;
}

// ---- the pairs in the order of separation -------------------------------------

void PhysicsWorld::MeasureOutward(float ringWidth) {
  // The crowd's middle: the mean position of the dynamic bodies. Each body's
  // distance from it orders the separation (see OrderSolverPairs).
  double cx = 0, cz = 0;
  int count = 0;
  const size_t bodies = bodies_.size();
  for (size_t b = 1; b < bodies; ++b) {
    if (!(bodyW_[b] > 0.0f)) continue;
    cx += bodyPos_[b].x;
    cz += bodyPos_[b].z;
    ++count;
  }
  const float ox = count ? static_cast<float>(cx / count) : 0.0f;
  const float oz = count ? static_cast<float>(cz / count) : 0.0f;
  outward_.resize(bodies);
  outward_[0] = 0.0f;
  braced_.assign(bodies, 0);
  const float ringInverse = 1.0f / ringWidth;
  for (size_t b = 1; b < bodies; ++b) {
    const float dx = bodyPos_[b].x - ox, dz = bodyPos_[b].z - oz;
    // In rings: a body too far off for a ring number (or at no number at
    // all) joins the outermost.
    const float rings = std::sqrt(dx * dx + dz * dz) * ringInverse;
    outward_[b] = rings < static_cast<float>(kRings - 1) ? rings : static_cast<float>(kRings - 1);
  }
}

void PhysicsWorld::AddCirclePair(uint32_t a, uint32_t b) {
  const NearData& na = near_[a];
  const NearData& nb = near_[b];
  CirclePair cp;
  cp.ba = na.body;
  cp.bb = nb.body;
  cp.ox = offX_[b] - offX_[a];
  cp.oz = offZ_[b] - offZ_[a];
  cp.radii = na.r + nb.r;
  cp.seed = PairSeed(na.serial, nb.serial);
  solver_.push_back(cp);
}

void PhysicsWorld::OrderSolverPairs() {
  // Circle pairs are separated ring by ring from the crowd's middle outward,
  // so a push made near the middle is passed on outward within the same
  // pass; a body held by something that does not move (a wall, a kinematic
  // body) counts as the innermost ring, so a crowd pressed against a wall is
  // pushed off it the same way. Within a ring, every kStride-th pair is
  // taken in turn: the broad phase hands out a body's pairs one after
  // another, and each push would wait for the one before it on the same
  // body; side by side, pairs of different bodies run overlapped. One
  // counting sort does both, in an order fixed by the inputs.
  constexpr uint32_t kStride = 16;
  const size_t n = solver_.size();
  for (size_t b = 1; b < braced_.size(); ++b)
    if (braced_[b]) outward_[b] = 0.0f;
  uint32_t maxKey = 0;
  solverKeys_.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const CirclePair& p = solver_[k];
    const auto ring = static_cast<uint32_t>((outward_[p.ba] + outward_[p.bb]) * 0.5f);
    solverKeys_[k] = static_cast<uint16_t>(ring);
    maxKey = std::max(maxKey, ring);
  }
  const size_t buckets = (static_cast<size_t>(maxKey) + 1) * kStride;
  ringCounts_.assign(buckets + 1, 0);
  auto bucket = [&](size_t k) { return static_cast<size_t>(solverKeys_[k]) * kStride + k % kStride; };
  for (size_t k = 0; k < n; ++k) ++ringCounts_[bucket(k) + 1];
  for (size_t c = 0; c < buckets; ++c) ringCounts_[c + 1] += ringCounts_[c];
  order_.resize(n);
  for (size_t k = 0; k < n; ++k) order_[ringCounts_[bucket(k)]++] = static_cast<uint32_t>(k);
  GroupSolverPairs();
}

void PhysicsWorld::ShareOut(CircleFour& f, size_t lanes) const {
  // Of two dynamic bodies, a braced one does not give way to a free one,
  // and otherwise the one nearer the middle gives way less: a squeezed
  // crowd is pushed outward ring after ring in one pass instead of
  // rippling back and forth over many. Chosen without branches (which way
  // each pair goes has no pattern), and the four lanes' divisions at once.
  // Empty lanes name the static world (slot 0) and keep no share.
  float wa[4], wb[4];
  for (size_t j = 0; j < 4; ++j) {
    const uint32_t a = f.ba[j], b = f.bb[j];
    const float ma = bodyW_[a], mb = bodyW_[b];
    const bool both = (ma > 0.0f) & (mb > 0.0f);
    const float oa = outward_[a], ob = outward_[b];
    const bool bracedA = braced_[a] != 0, bracedB = braced_[b] != 0;
    const bool oneBraced = bracedA != bracedB;
    const float giveA = oneBraced ? (bracedA ? 0.0f : 1.0f) : (oa < ob ? kInwardGive : 1.0f);
    const float giveB = oneBraced ? (bracedB ? 0.0f : 1.0f) : (ob < oa ? kInwardGive : 1.0f);
    wa[j] = both ? ma * giveA : ma;
    wb[j] = both ? mb * giveB : mb;
  }
#if defined(__SSE2__) || defined(_M_X64)
  // The same correctly rounded operations as one lane at a time.
  const __m128 a4 = _mm_setr_ps(wa[0], wa[1], wa[2], wa[3]);
  const __m128 b4 = _mm_setr_ps(wb[0], wb[1], wb[2], wb[3]);
  const __m128 share = _mm_div_ps(_mm_set1_ps(1.0f), _mm_add_ps(a4, b4));
  const __m128i index = _mm_setr_epi32(0, 1, 2, 3);
  const __m128 used = _mm_castsi128_ps(_mm_cmplt_epi32(index, _mm_set1_epi32(static_cast<int>(lanes))));
  _mm_store_ps(f.fa, _mm_and_ps(used, _mm_mul_ps(a4, share)));
  _mm_store_ps(f.fb, _mm_and_ps(used, _mm_mul_ps(b4, share)));
#else
  for (size_t j = 0; j < 4; ++j) {
    const float share = 1.0f / (wa[j] + wb[j]);
    f.fa[j] = j < lanes ? wa[j] * share : 0.0f;
    f.fb[j] = j < lanes ? wb[j] * share : 0.0f;
  }
#endif
}

void PhysicsWorld::GroupSolverPairs() {
  // The separation takes four pairs at once when they move different bodies
  // (SeparateFour), and a four that shares one goes pair by pair, much
  // slower. So each four is filled from a few pairs ahead: the first that
  // share no moving body with those already taken, in order. A four that
  // cannot be filled so takes the next pairs as they come and is marked to
  // go pair by pair.
  constexpr size_t kLookAhead = 8;
  const size_t n = order_.size();
  fours_.clear();
  uint32_t window[kLookAhead];
  size_t filled = 0, next = 0;
  CircleFour* four = nullptr;  // built where it is kept
  size_t lane = 0;
  auto take = [&](size_t i) {
    const CirclePair& p = solver_[window[i]];
    four->ba[lane] = p.ba;
    four->bb[lane] = p.bb;
    four->ox[lane] = p.ox;
    four->oz[lane] = p.oz;
    four->radii[lane] = p.radii;
    four->seed[lane] = p.seed;
    ++lane;
    for (size_t j = i + 1; j < filled; ++j) window[j - 1] = window[j];
    --filled;
  };
  while (next < n || filled > 0) {
    while (filled < kLookAhead && next < n) window[filled++] = order_[next++];
    uint32_t moved[8];
    size_t count = 0;
    four = &fours_.emplace_back();  // lanes left empty join nothing: no radius, the static world
    four->independent = true;
    lane = 0;
    for (size_t i = 0; i < filled && lane < 4;) {
      const CirclePair& p = solver_[window[i]];
      bool shares = false;
      for (size_t j = 0; j < count; ++j) shares |= (p.ba != 0 && moved[j] == p.ba) | (p.bb != 0 && moved[j] == p.bb);
      if (shares) {
        ++i;
        continue;
      }
      moved[count++] = p.ba;
      moved[count++] = p.bb;
      take(i);
    }
    if (lane < 4 && filled > 0) {
      four->independent = false;
      while (lane < 4 && filled > 0) take(0);
    }
    ShareOut(*four, lane);  // lanes left empty keep no share
  }
}

void PhysicsWorld::AddGeneralPair(uint32_t a, uint32_t b) {
  const ProxyInfo& pa = info_[a];
  const ProxyInfo& pb = info_[b];
  const float wa = bodyW_[pa.body], wb = bodyW_[pb.body];
  SolverPair sp;
  sp.ba = pa.body;
  sp.bb = pb.body;
  sp.oax = offX_[a];
  sp.oaz = offZ_[a];
  sp.obx = offX_[b];
  sp.obz = offZ_[b];
  sp.fa = wa / (wa + wb);
  sp.fb = wb / (wa + wb);
  sp.pa = a;
  sp.pb = b;
  sp.seed = PairSeed(pa.serial, pb.serial);
  solverGeneral_.push_back(sp);
}

// ---- the passes ------------------------------------------------------------------

float PhysicsWorld::SeparateLane(const CircleFour& f, size_t j, BodyPos* pos) {
  BodyPos& a = pos[f.ba[j]];
  BodyPos& b = pos[f.bb[j]];
  const float dx = b.x - a.x + f.ox[j];
  const float dz = b.z - a.z + f.oz[j];
  const float d2 = dx * dx + dz * dz;
  if (d2 >= f.radii[j] * f.radii[j]) return 0.0f;
  float nx, nz, d;
  if (d2 > 1e-12f) {
    const float inv = InverseSqrt(d2);
    d = d2 * inv;
    nx = dx * inv;
    nz = dz * inv;
  } else {
    d = std::sqrt(d2);
    physics_detail::FallbackDirection(f.seed[j], nx, nz);
  }
  const float depth = f.radii[j] - d;
  const float pushA = depth * f.fa[j], pushB = depth * f.fb[j];
  a.x -= nx * pushA;
  a.z -= nz * pushA;
  b.x += nx * pushB;
  b.z += nz * pushB;
  return depth;
}

#if defined(__SSE2__) || defined(_M_X64)
bool PhysicsWorld::SeparateFour(const CircleFour& f, BodyPos* pos, __m128& deepest) {
  const __m128 ax = _mm_setr_ps(pos[f.ba[0]].x, pos[f.ba[1]].x, pos[f.ba[2]].x, pos[f.ba[3]].x);
  const __m128 az = _mm_setr_ps(pos[f.ba[0]].z, pos[f.ba[1]].z, pos[f.ba[2]].z, pos[f.ba[3]].z);
  const __m128 bx = _mm_setr_ps(pos[f.bb[0]].x, pos[f.bb[1]].x, pos[f.bb[2]].x, pos[f.bb[3]].x);
  const __m128 bz = _mm_setr_ps(pos[f.bb[0]].z, pos[f.bb[1]].z, pos[f.bb[2]].z, pos[f.bb[3]].z);
  const __m128 radii = _mm_load_ps(f.radii);
  const __m128 dx = _mm_add_ps(_mm_sub_ps(bx, ax), _mm_load_ps(f.ox));
  const __m128 dz = _mm_add_ps(_mm_sub_ps(bz, az), _mm_load_ps(f.oz));
  const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
  const __m128 overlapping = _mm_cmplt_ps(d2, _mm_mul_ps(radii, radii));
  const int moved = _mm_movemask_ps(overlapping);
  if (moved == 0) return true;
  // Centres on top of each other take the seeded direction: pair by pair.
  if (_mm_movemask_ps(_mm_and_ps(overlapping, _mm_cmple_ps(d2, _mm_set1_ps(1e-12f)))) != 0) return false;
  // 1 / sqrt as InverseSqrt does it, lane by lane the same operations.
  const __m128 e = _mm_rsqrt_ps(d2);
  const __m128 inv =
      _mm_mul_ps(e, _mm_sub_ps(_mm_set1_ps(1.5f), _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), d2), e), e)));
  const __m128 d = _mm_mul_ps(d2, inv);
  const __m128 nx = _mm_mul_ps(dx, inv), nz = _mm_mul_ps(dz, inv);
  const __m128 depth = _mm_and_ps(overlapping, _mm_sub_ps(radii, d));
  const __m128 pushA = _mm_mul_ps(depth, _mm_load_ps(f.fa));
  const __m128 pushB = _mm_mul_ps(depth, _mm_load_ps(f.fb));
  alignas(16) float nax[4], naz[4], nbx[4], nbz[4];
  _mm_store_ps(nax, _mm_sub_ps(ax, _mm_mul_ps(nx, pushA)));
  _mm_store_ps(naz, _mm_sub_ps(az, _mm_mul_ps(nz, pushA)));
  _mm_store_ps(nbx, _mm_add_ps(bx, _mm_mul_ps(nx, pushB)));
  _mm_store_ps(nbz, _mm_add_ps(bz, _mm_mul_ps(nz, pushB)));
  for (size_t j = 0; j < 4; ++j) {
    if (!(moved & (1 << j))) continue;
    pos[f.ba[j]] = {nax[j], naz[j]};
    pos[f.bb[j]] = {nbx[j], nbz[j]};
  }
  deepest = _mm_max_ps(deepest, depth);
  return true;
}
#endif

void PhysicsWorld::Solve() {
  // Position-based separation: Gauss-Seidel passes over the pairs, circle
  // pairs first, from the crowd's middle outward (OrderSolverPairs), then the
  // other shapes; each pair that overlaps is pushed apart along its normal,
  // by the shares set when the pairs were found. Pushes are never taken
  // back, so a squeezed crowd keeps the room each pass made.
  const int iterations = std::max(1, settings.solverIterations);
  BodyPos* pos = bodyPos_.data();
  // Passes stop early once no pair overlaps by more than this.
  const float tolerance = 1e-4f;
  for (int it = 0; it < iterations; ++it) {
    float deepest = 0.0f;
#if defined(__SSE2__) || defined(_M_X64)
    __m128 deep4 = _mm_setzero_ps();
#endif
    for (const CircleFour& f : fours_) {
#if defined(__SSE2__) || defined(_M_X64)
      if (f.independent && SeparateFour(f, pos, deep4)) continue;
#endif
      for (size_t j = 0; j < 4; ++j) deepest = std::max(deepest, SeparateLane(f, j, pos));
    }
#if defined(__SSE2__) || defined(_M_X64)
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, deep4);
    deepest = std::max({deepest, lanes[0], lanes[1], lanes[2], lanes[3]});
#endif
    for (const SolverPair& p : solverGeneral_) {
      BodyPos& a = pos[p.ba];
      BodyPos& b = pos[p.bb];
      WorldShape sa = shapes_[p.pa], sb = shapes_[p.pb];
      sa.x = a.x + p.oax;
      sa.z = a.z + p.oaz;
      sb.x = b.x + p.obx;
      sb.z = b.z + p.obz;
      PlanarContact c;
      CollidePlanar(sa, sb, p.seed, c);
      if (c.depth <= 0.0f) continue;
      a.x -= c.nx * c.depth * p.fa;
      a.z -= c.nz * c.depth * p.fa;
      b.x += c.nx * c.depth * p.fb;
      b.z += c.nz * c.depth * p.fb;
      deepest = std::max(deepest, c.depth);
    }
    pos[0] = {0.0f, 0.0f};  // the static world never moves
    if (deepest <= tolerance) break;
  }
}

}  // namespace sw
