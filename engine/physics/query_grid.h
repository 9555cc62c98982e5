// Internal to engine/physics: the grid that overlap queries search.
//
// Rebuilt when a query follows a change (at most once per step): a dense
// array of cells over the colliders' extent, each cell's entries stored
// together and the cells row by row, so a row of cells is one run of
// entries. An entry no larger than a cell is kept in the cell of its centre;
// larger ones are kept aside and seen by every query. The cell size
// grows when the extent would need too many cells. Memory is reused: no
// allocation per build unless the world grows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/broad_phase.h"

namespace sw::physics_detail {

class QueryGrid {
 public:
  struct Item {
    Aabb2 box;
    float x, y, z;   // the shape's centre
    uint32_t index;  // the box's index in the build
    uint32_t layerBit;
    bool trigger;
  };

  /// boxes[i] around centres[i] (x, y, z triples) with include[i] != 0,
  /// layers[i] (0..31) and triggers[i].
  void Build(const Aabb2* boxes, const float* centres, const uint8_t* include, const uint8_t* layers,
             const uint8_t* triggers, uint32_t count, float cellSize);

  /// fn(item) for every entry that may meet the query box, nearest cells
  /// first around (x, z): after each ring of cells done(d) is asked whether
  /// to stop, d being a lower bound on the planar distance from (x, z) to
  /// every entry not yet visited. Large entries come first.
  template <typename Fn, typename Done>
  void Query(const Aabb2& box, float x, float z, Fn&& fn, Done&& done) const;

 private:
  int64_t CellX(float v) const { return Clamp(std::floor((v - originX_) * inverse_)); }
  int64_t CellZ(float v) const { return Clamp(std::floor((v - originZ_) * inverse_)); }
  static int64_t Clamp(float c) {
    if (!(c > -1e9f)) return -1000000000;
    if (!(c < 1e9f)) return 1000000000;
    return static_cast<int64_t>(c);
  }
  template <typename Fn>
  void Row(int64_t z, int64_t xa, int64_t xb, Fn&& fn) const {
    // Cells xa..xb of row z, clipped to the grid and to the query range.
    xa = std::max(xa, qx0_);
    xb = std::min(xb, qx1_);
    if (z < qz0_ || z > qz1_ || xa > xb) return;
    const size_t row = static_cast<size_t>(z) * static_cast<size_t>(width_);
    for (uint32_t k = cellStart_[row + static_cast<size_t>(xa)], end = cellStart_[row + static_cast<size_t>(xb) + 1];
         k < end; ++k)
      fn(items_[k]);
  }

  float cellSize_ = 1.0f, inverse_ = 1.0f;
  float originX_ = 0.0f, originZ_ = 0.0f;
  int64_t width_ = 0, height_ = 0;
  std::vector<uint32_t> cellOf_;     // per small entry, in build order
  std::vector<uint32_t> cellStart_;  // cell c holds items_[start[c] .. start[c + 1])
  std::vector<Item> items_;
  std::vector<Item> sorted_;  // scratch of the build
  std::vector<Item> large_;
  // The query range in cells, clipped to the grid (valid during Query).
  mutable int64_t qx0_ = 0, qx1_ = -1, qz0_ = 0, qz1_ = -1;
};

template <typename Fn, typename Done>
void QueryGrid::Query(const Aabb2& box, float x, float z, Fn&& fn, Done&& done) const {
  for (const Item& item : large_) fn(item);
  if (items_.empty()) return;
  // An entry overlapping the box has its centre at most half a cell outside it.
  const float half = cellSize_ * 0.5f;
  const int64_t x0 = CellX(box.minX - half), x1 = CellX(box.maxX + half);
  const int64_t z0 = CellZ(box.minZ - half), z1 = CellZ(box.maxZ + half);
  qx0_ = std::max<int64_t>(x0, 0);
  qx1_ = std::min<int64_t>(x1, width_ - 1);
  qz0_ = std::max<int64_t>(z0, 0);
  qz1_ = std::min<int64_t>(z1, height_ - 1);
  if (qx0_ > qx1_ || qz0_ > qz1_) return;
  const int64_t px = std::clamp(CellX(x), qx0_, qx1_), pz = std::clamp(CellZ(z), qz0_, qz1_);
  const int64_t rings = std::max(std::max(px - qx0_, qx1_ - px), std::max(pz - qz0_, qz1_ - pz));
  // Cells clamped toward the grid only bring entries nearer, so the bound
  // below stays a lower bound from the clamped cell; measured from (x, z) it
  // is larger still.
  for (int64_t r = 0; r <= rings; ++r) {
    if (r == 0) {
      Row(pz, px, px, fn);
    } else {
      Row(pz - r, px - r, px + r, fn);
      Row(pz + r, px - r, px + r, fn);
      for (int64_t cz = pz - r + 1; cz <= pz + r - 1; ++cz) {
        Row(cz, px - r, px - r, fn);
        Row(cz, px + r, px + r, fn);
      }
    }
    // The centre of an entry in ring r + 1 or further is more than r cells
    // away from the point.
    if (r >= 1 && r < rings && done(static_cast<float>(r) * cellSize_)) return;
  }
}

}  // namespace sw::physics_detail
