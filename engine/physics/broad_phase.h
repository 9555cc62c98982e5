// Internal to engine/physics: the uniform grid of the broad phase.
//
// A box no larger than a cell is entered once, in the cell of its lower
// corner; two such boxes that overlap then sit in the same or neighbouring
// cells, so each pair is found by looking at a cell and four of its
// neighbours. Cells live in a hash table, so the world has no fixed extent.
// Larger boxes are kept aside and look up the cells they cover. After the
// first builds the grid reuses its memory: no allocation per build unless
// the number of boxes grows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sw::physics_detail {

struct Aabb2 {
  float minX, minZ, maxX, maxZ;
  bool Overlaps(const Aabb2& o) const { return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ; }
};

class HashGrid {
 public:
  /// Rebuilds from boxes[0..count); boxes with include[i] == 0 are left out.
  void Build(const Aabb2* boxes, const uint8_t* include, uint32_t count, float cellSize);

  /// fn(a, b) with a < b, once for every pair of entered boxes that overlap.
  template <typename Fn>
  void ForEachPair(const Aabb2* boxes, Fn&& fn) const;

  /// fn(i) once for every entered box that may meet the query box (callers
  /// test the boxes themselves).
  template <typename Fn>
  void Query(const Aabb2& box, Fn&& fn) const;

  float cellSize() const { return cellSize_; }
  size_t entryCount() const { return sorted_.size(); }

 private:
  struct Entry {
    int32_t cx, cz;
    uint32_t index;
  };
  int32_t Cell(float v) const {
    float c = std::floor(v * inverse_);
    // Far-off or broken coordinates all land in the edge cells.
    if (!(c > -1073741824.0f)) return -1073741824;
    if (!(c < 1073741824.0f)) return 1073741824;
    return static_cast<int32_t>(c);
  }
  uint32_t Bucket(int32_t cx, int32_t cz) const {
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & mask_;
  }
  template <typename Fn>
  void ForCell(int32_t cx, int32_t cz, Fn&& fn) const {
    const uint32_t b = Bucket(cx, cz);
    for (uint32_t k = bucketStart_[b], end = bucketStart_[b + 1]; k < end; ++k)
      if (sorted_[k].cx == cx && sorted_[k].cz == cz) fn(sorted_[k].index);
  }
  /// fn(i) for every small box whose lower corner lies in the cells that a
  /// box overlapping `box` can have it in.
  template <typename Fn>
  void ForCellsUnder(const Aabb2& box, Fn&& fn) const;

  float cellSize_ = 1.0f;
  float inverse_ = 1.0f;
  uint32_t mask_ = 0;
  std::vector<Entry> entries_;         // in insertion order
  std::vector<Entry> sorted_;          // grouped by bucket
  std::vector<uint32_t> bucketStart_;  // bucket b holds sorted_[start[b] .. start[b+1])
  std::vector<uint32_t> large_;        // boxes larger than a cell
};

template <typename Fn>
void HashGrid::ForCellsUnder(const Aabb2& box, Fn&& fn) const {
  const int32_t x0 = Cell(box.minX - cellSize_), x1 = Cell(box.maxX);
  const int32_t z0 = Cell(box.minZ - cellSize_), z1 = Cell(box.maxZ);
  const int64_t cells = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
  if (cells > static_cast<int64_t>(sorted_.size())) {
    for (const Entry& e : sorted_) fn(e.index);  // cheaper to look at every box
    return;
  }
  for (int32_t cx = x0; cx <= x1; ++cx)
    for (int32_t cz = z0; cz <= z1; ++cz) ForCell(cx, cz, fn);
}

template <typename Fn>
void HashGrid::ForEachPair(const Aabb2* boxes, Fn&& fn) const {
  auto report = [&](uint32_t a, uint32_t b) {
    if (!boxes[a].Overlaps(boxes[b])) return;
    if (a < b)
      fn(a, b);
    else
      fn(b, a);
  };
  const uint32_t buckets = mask_ + 1;
  for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
    const uint32_t begin = bucketStart_[bucket], end = bucketStart_[bucket + 1];
    for (uint32_t k = begin; k < end; ++k) {
      const Entry e = sorted_[k];
      // The same cell: the entries after this one.
      for (uint32_t m = k + 1; m < end; ++m)
        if (sorted_[m].cx == e.cx && sorted_[m].cz == e.cz) report(e.index, sorted_[m].index);
      // Four of the eight neighbours; the other four find this cell.
      auto other = [&](uint32_t j) { report(e.index, j); };
      ForCell(e.cx + 1, e.cz - 1, other);
      ForCell(e.cx + 1, e.cz, other);
      ForCell(e.cx + 1, e.cz + 1, other);
      ForCell(e.cx, e.cz + 1, other);
    }
  }
  for (size_t k = 0; k < large_.size(); ++k) {
    const uint32_t big = large_[k];
    ForCellsUnder(boxes[big], [&](uint32_t j) { report(big, j); });
    for (size_t m = k + 1; m < large_.size(); ++m) report(big, large_[m]);
  }
}

template <typename Fn>
void HashGrid::Query(const Aabb2& box, Fn&& fn) const {
  ForCellsUnder(box, fn);
  for (uint32_t i : large_) fn(i);
}

}  // namespace sw::physics_detail
