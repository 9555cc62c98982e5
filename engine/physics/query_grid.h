// Internal to engine/physics: the grid that overlap queries search.
//
// Rebuilt when a query follows a change (at most once per step): a dense
// array of cells over the colliders' extent, each cell's entries stored
// together and the cells row by row, so a row of cells is one run of
// entries. An entry no larger than a cell is kept in the cell of its centre;
// larger ones are kept aside and seen by every query. The cell size
// grows when the extent would need too many cells. Memory is reused: no
// allocation per build unless the world grows.
//
// An entry carries what a sphere query needs to test a sphere or capsule
// exactly, so a crowd's queries read the cells' runs and nothing else.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/broad_phase.h"

namespace sw::physics_detail {

class QueryGrid {
 public:
  struct Item {      // 32 bytes: a crowd's queries are bound by how many cells' entries they read
    float x, y, z;   // the shape's centre
    float r;         // spheres and capsules: the radius; boxes: the half diagonal of the planar box
    float core;      // spheres and capsules: half the height of the core (0 for a sphere)
    uint32_t index;  // the proxy
    uint32_t layerBit;
    uint8_t trigger;
    uint8_t circle;  // a sphere or a capsule (else a box)
    uint8_t large;   // kept aside from the cells
  };

  /// Rebuilds from the entries to be searched; large[k] marks the entries
  /// larger than cellSize in the plane.
  void Build(std::span<const Item> entries, float cellSize);

  /// fn(item) for every entry that may meet the query box, nearest cells
  /// first around (x, z). limit() is asked before each run of cells for the
  /// square of a planar distance from (x, z) beyond which entries are of no
  /// more use (infinity: all are); cells wholly beyond it are skipped, and
  /// the walk ends at the first ring of cells wholly beyond it. Large
  /// entries come first.
  template <typename Fn, typename Limit>
  void Query(const Aabb2& box, float x, float z, Fn&& fn, Limit&& limit) const;

 private:
  int64_t CellX(float v) const { return frame_.CellX(v); }
  int64_t CellZ(float v) const { return frame_.CellZ(v); }
  /// Cells xa..xb of row z, clipped to the grid, to the query range and to
  /// the cells within sqrt(limit) of (x, pz). False if none was left.
  template <typename Fn>
  bool Row(int64_t z, int64_t xa, int64_t xb, float x, float pz, float limit, Fn&& fn) const {
    xa = std::max(xa, qx0_);
    xb = std::min(xb, qx1_);
    if (z < qz0_ || z > qz1_ || xa > xb) return false;
    if (limit < std::numeric_limits<float>::infinity()) {
      // The row's gap to the point along z, and the room the limit leaves along x
      // (a hair wider, so an entry exactly at the limit is still seen).
      const float z0 = frame_.originZ + static_cast<float>(z) * frame_.cellSize;
      const float gap = std::max({0.0f, z0 - pz, pz - (z0 + frame_.cellSize)});
      const float room = limit - gap * gap;
      if (room < 0.0f) return false;
      const float reach = std::sqrt(room) * 1.0001f + 1e-6f * frame_.cellSize;
      xa = std::max(xa, CellX(x - reach));
      xb = std::min(xb, CellX(x + reach));
      if (xa > xb) return false;
    }
    const size_t row = static_cast<size_t>(z) * static_cast<size_t>(frame_.width);
    for (uint32_t k = cellStart_[row + static_cast<size_t>(xa)], end = cellStart_[row + static_cast<size_t>(xb) + 1];
         k < end; ++k)
      fn(items_[k]);
    return true;
  }

  /// The one cell (cx, z) of the query range, unless all of it is farther
  /// from (x, pz) than sqrt(limit). False if skipped.
  template <typename Fn>
  bool Cell(int64_t cx, int64_t z, float x, float pz, float limit, Fn&& fn) const {
    if (cx < qx0_ || cx > qx1_ || z < qz0_ || z > qz1_) return false;
    const float x0 = frame_.originX + static_cast<float>(cx) * frame_.cellSize;
    const float z0 = frame_.originZ + static_cast<float>(z) * frame_.cellSize;
    const float gx = std::max({0.0f, x0 - x, x - (x0 + frame_.cellSize)});
    const float gz = std::max({0.0f, z0 - pz, pz - (z0 + frame_.cellSize)});
    if (gx * gx + gz * gz > limit) return false;
    const size_t cell = static_cast<size_t>(z) * static_cast<size_t>(frame_.width) + static_cast<size_t>(cx);
    for (uint32_t k = cellStart_[cell], end = cellStart_[cell + 1]; k < end; ++k) fn(items_[k]);
    return true;
  }

  GridFrame frame_;
  std::vector<uint32_t> cellOf_;     // per small entry, in build order
  std::vector<uint32_t> cellStart_;  // cell c holds items_[start[c] .. start[c + 1])
  std::vector<Item> items_;
  std::vector<Item> sorted_;  // scratch of the build
  std::vector<Item> large_;
  // The query range in cells, clipped to the grid (valid during Query).
  mutable int64_t qx0_ = 0, qx1_ = -1, qz0_ = 0, qz1_ = -1;
};

template <typename Fn, typename Limit>
void QueryGrid::Query(const Aabb2& box, float x, float z, Fn&& fn, Limit&& limit) const {
  for (const Item& item : large_) fn(item);
  if (items_.empty()) return;
  // An entry overlapping the box has its centre at most half a cell outside it.
  const float half = frame_.cellSize * 0.5f;
  const int64_t x0 = CellX(box.minX - half), x1 = CellX(box.maxX + half);
  const int64_t z0 = CellZ(box.minZ - half), z1 = CellZ(box.maxZ + half);
  qx0_ = std::max<int64_t>(x0, 0);
  qx1_ = std::min<int64_t>(x1, frame_.width - 1);
  qz0_ = std::max<int64_t>(z0, 0);
  qz1_ = std::min<int64_t>(z1, frame_.height - 1);
  if (qx0_ > qx1_ || qz0_ > qz1_) return;
  const int64_t px = std::clamp(CellX(x), qx0_, qx1_), pz = std::clamp(CellZ(z), qz0_, qz1_);
  const int64_t rings = std::max(std::max(px - qx0_, qx1_ - px), std::max(pz - qz0_, qz1_ - pz));
  // Entries are kept in the cell of their centre, so a cell's planar gap to
  // (x, z) bounds its entries' distance from below; rings only get farther.
  for (int64_t r = 0; r <= rings; ++r) {
    bool any;
    if (r == 0) {
      any = Cell(px, pz, x, z, limit(), fn);
    } else {
      any = Row(pz - r, px - r, px + r, x, z, limit(), fn);
      any |= Row(pz + r, px - r, px + r, x, z, limit(), fn);
      for (int64_t cz = pz - r + 1; cz <= pz + r - 1; ++cz) {
        any |= Cell(px - r, cz, x, z, limit(), fn);
        any |= Cell(px + r, cz, x, z, limit(), fn);
      }
    }
    if (!any && r > 0 && limit() < std::numeric_limits<float>::infinity()) return;
  }
}

}  // namespace sw::physics_detail
