// Internal to engine/physics: the uniform grid of the broad phase.
//
// Boxes are entered into every grid cell they cover; cells live in a hash
// table, so the world has no fixed extent. A pair of boxes is reported once,
// from the cell holding the lower corner of their overlap. A box covering
// more than kMaxCells cells is kept aside and tested against all others.
// After the first builds the grid reuses its memory: no allocation per build
// unless the number of entries grows.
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
  static constexpr int kMaxCells = 256;

  /// Rebuilds from boxes[0..count). Boxes with include[i] == 0 are left out.
  /// With a clip box, only cells meeting it get entries (pairs whose overlap
  /// lies outside the clip box may then be missed).
  void Build(const Aabb2* boxes, const uint8_t* include, uint32_t count, float cellSize, const Aabb2* clip);

  /// fn(a, b) with a < b for every pair of entered boxes that overlap.
  template <typename Fn>
  void ForEachPair(const Aabb2* boxes, Fn&& fn) const;

  /// fn(i) for every entered box in a cell that meets the query box; a box may
  /// come more than once, and boxes that do not meet the query may come too.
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

  float cellSize_ = 1.0f;
  float inverse_ = 1.0f;
  uint32_t mask_ = 0;
  std::vector<Entry> entries_;       // in insertion order
  std::vector<Entry> sorted_;        // grouped by bucket
  std::vector<uint32_t> bucketStart_;  // bucket b holds sorted_[start[b] .. start[b+1])
  std::vector<uint32_t> oversize_;
  std::vector<uint32_t> entered_;    // every entered box, for oversize tests
};

template <typename Fn>
void HashGrid::ForEachPair(const Aabb2* boxes, Fn&& fn) const {
  const uint32_t buckets = mask_ + 1;
  const Entry* sorted = sorted_.data();
  for (uint32_t b = 0; b < buckets; ++b) {
    const uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
    if (end - begin < 2) continue;
    for (uint32_t i = begin; i + 1 < end; ++i) {
      const Entry ei = sorted[i];
      const Aabb2& bi = boxes[ei.index];
      for (uint32_t j = i + 1; j < end; ++j) {
        const Entry ej = sorted[j];
        if (ej.cx != ei.cx || ej.cz != ei.cz) continue;
        const Aabb2& bj = boxes[ej.index];
        if (!bi.Overlaps(bj)) continue;
        // Report only from the cell of the overlap's lower corner.
        if (Cell(std::max(bi.minX, bj.minX)) != ei.cx || Cell(std::max(bi.minZ, bj.minZ)) != ei.cz) continue;
        if (ei.index < ej.index)
          fn(ei.index, ej.index);
        else
          fn(ej.index, ei.index);
      }
    }
  }
  for (size_t k = 0; k < oversize_.size(); ++k) {
    const uint32_t big = oversize_[k];
    const Aabb2& bb = boxes[big];
    for (uint32_t other : entered_) {
      if (!bb.Overlaps(boxes[other])) continue;
      if (big < other)
        fn(big, other);
      else
        fn(other, big);
    }
    for (size_t m = k + 1; m < oversize_.size(); ++m) {
      const uint32_t other = oversize_[m];
      if (!bb.Overlaps(boxes[other])) continue;
      if (big < other)
        fn(big, other);
      else
        fn(other, big);
    }
  }
}

template <typename Fn>
void HashGrid::Query(const Aabb2& box, Fn&& fn) const {
  const int32_t x0 = Cell(box.minX), x1 = Cell(box.maxX), z0 = Cell(box.minZ), z1 = Cell(box.maxZ);
  const int64_t cells = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
  if (cells > static_cast<int64_t>(sorted_.size())) {
    // Bigger than the grid's contents: cheaper to look at everything.
    for (uint32_t i : entered_) fn(i);
  } else {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      for (int32_t cz = z0; cz <= z1; ++cz) {
        const uint32_t b = Bucket(cx, cz);
        for (uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i)
          if (sorted_[i].cx == cx && sorted_[i].cz == cz) fn(sorted_[i].index);
      }
    }
  }
  for (uint32_t i : oversize_) fn(i);
}

}  // namespace sw::physics_detail
