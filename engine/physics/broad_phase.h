// Internal to engine/physics: the uniform grid of the broad phase.
//
// A box no larger than a cell is entered once, in the cell of its lower
// corner; two such boxes that overlap then sit in the same or neighbouring
// cells, so each pair is found by looking at a cell and four of its
// neighbours. Cells are a dense array over the entered boxes' extent, stored
// column by column with each cell's entries together, so a cell and the one
// after it in z, and the three cells of the next column, are each one run of
// entries: pair finding is a single pass over two runs per entry. When the
// extent would need too many cells, the cells grow. Larger boxes are kept
// aside and look up the cells they cover. After the first builds the grid
// reuses its memory: no allocation per build unless the world grows.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace sw::physics_detail {

struct Aabb2 {
  float minX, minZ, maxX, maxZ;
  bool Overlaps(const Aabb2& o) const { return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ; }
};

/// The whole number at or below c, clamped to +-1e9 (NaN: the low end): a
/// grid's cell coordinate, without a call to floor.
inline int64_t FloorCell(float c) {
  if (!(c > -1e9f)) return -1000000000;
  if (!(c < 1e9f)) return 1000000000;
  const auto i = static_cast<int64_t>(c);  // toward zero; exact here
  return i - (static_cast<float>(i) > c ? 1 : 0);
}

/// Where a dense grid of square cells lies. Fit() places it over points in
/// [minX, maxX] x [minZ, maxZ] with cells of at least `cellSize`, doubled
/// while more than MaxCells(count) cells would be needed: things spread far
/// apart get coarser cells, never a huge array.
struct GridFrame {
  float cellSize = 1.0f, inverse = 1.0f;
  float originX = 0.0f, originZ = 0.0f;
  int64_t width = 0, height = 0;

  static size_t MaxCells(size_t count) { return std::max<size_t>(65536, 8 * count); }
  void Fit(float minX, float minZ, float maxX, float maxZ, size_t count, float cellSize);
  void Clear() { width = height = 0; }
  int64_t CellX(float v) const { return FloorCell((v - originX) * inverse); }
  int64_t CellZ(float v) const { return FloorCell((v - originZ) * inverse); }
  size_t cells() const { return static_cast<size_t>(width * height); }
};

/// Counting sort of `items` into `out` by cell, cellOf(item) giving each
/// one's cell below frame.cells(); input order is kept within a cell, and
/// cell c ends up holding out[cellStart[c] .. cellStart[c + 1]). The lists
/// keep their memory: no allocation unless they grow.
template <typename T, typename CellOf>
void SortIntoCells(const std::vector<T>& items, const GridFrame& frame, CellOf&& cellOf,
                   std::vector<uint32_t>& cellOfItem, std::vector<uint32_t>& cellStart, std::vector<T>& out) {
  // Room for the largest grid this many items may use, so a grid can follow
  // a crowd spreading out without allocating.
  const size_t most = GridFrame::MaxCells(items.size()) + 2;
  if (cellStart.capacity() < most) cellStart.reserve(most);
  const size_t cells = frame.cells();
  cellStart.assign(cells + 1, 0);
  cellOfItem.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    cellOfItem[k] = cellOf(items[k]);
    ++cellStart[cellOfItem[k] + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
  out.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) out[cellStart[cellOfItem[k]]++] = items[k];
  // cellStart[c] has moved on to the end of cell c, the start of c + 1.
  for (size_t c = cells; c > 0; --c) cellStart[c] = cellStart[c - 1];
  cellStart[0] = 0;
}

class UniformGrid {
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

  /// fn(cx, cz, first, end) for every cell holding more than `limit` boxes,
  /// column by column (cx, then cz, ascending); EntryIndex(k) for k in
  /// [first, end) are the boxes of the cell, in the order they were entered.
  template <typename Fn>
  void ForEachCrowdedCell(uint32_t limit, Fn&& fn) const;
  uint32_t EntryIndex(uint32_t k) const { return entries_[k].index; }
  /// Cells across and along; cell (cx, cz) holds EntryIndex(k) for k in
  /// [CellFirst(cx, cz), CellFirst(cx, cz + 1)) (cz + 1 may be the height).
  int64_t width() const { return frame_.width; }
  int64_t height() const { return frame_.height; }
  uint32_t CellFirst(int64_t cx, int64_t cz) const { return cellStart_[CellIndex(cx, cz)]; }

  float cellSize() const { return frame_.cellSize; }
  size_t entryCount() const { return entries_.size(); }
  /// The most boxes entered in one cell by the last build.
  uint32_t mostInACell() const { return mostInACell_; }

 private:
  struct Entry {
    // minX, minZ, -maxX, -maxZ: two boxes overlap when one's four are at
    // most the other's maxX, maxZ, -minX, -minZ, one comparison of four lanes.
    float lo[4];
    uint32_t index;
  };
  int64_t CellX(float v) const { return frame_.CellX(v); }
  int64_t CellZ(float v) const { return frame_.CellZ(v); }
  /// report(e.index, entries_[m].index) for every m in [from, to) whose box
  /// meets e's, in order. In a crowd about as many boxes meet as miss, with
  /// no pattern: the tests of a block are gathered into a bit mask first, so
  /// only the hits branch.
  template <typename Report>
  void ScanRun(const Entry& e, uint32_t from, uint32_t to, Report& report) const;
  /// fn(i) for the boxes no larger than a cell that may meet `box`.
  template <typename Fn>
  void QuerySmall(const Aabb2& box, Fn&& fn) const;
  size_t CellIndex(int64_t cx, int64_t cz) const { return static_cast<size_t>(cx * frame_.height + cz); }

  GridFrame frame_;
  std::vector<Entry> entries_;       // by cell, columns one after another
  std::vector<Entry> scratch_;       // in insertion order during a build
  std::vector<uint32_t> cellOf_;     // per scratch entry
  std::vector<uint32_t> cellStart_;  // cell c holds entries_[start[c] .. start[c + 1])
  std::vector<uint32_t> large_;      // boxes larger than a cell
  uint32_t mostInACell_ = 0;
};

template <typename Fn>
void UniformGrid::ForEachCrowdedCell(uint32_t limit, Fn&& fn) const {
  if (mostInACell_ <= limit) return;
  for (int64_t cx = 0; cx < frame_.width; ++cx) {
    for (int64_t cz = 0; cz < frame_.height; ++cz) {
      const size_t cell = CellIndex(cx, cz);
      if (cellStart_[cell + 1] - cellStart_[cell] > limit) fn(cx, cz, cellStart_[cell], cellStart_[cell + 1]);
    }
  }
}

template <typename Fn>
void UniformGrid::ForEachPair(const Aabb2* boxes, Fn&& fn) const {
  auto report = [&](uint32_t a, uint32_t b) { fn(std::min(a, b), std::max(a, b)); };
  for (int64_t cx = 0; cx < frame_.width; ++cx) {
    for (int64_t cz = 0; cz < frame_.height; ++cz) {
      const size_t cell = CellIndex(cx, cz);
      const uint32_t begin = cellStart_[cell], end = cellStart_[cell + 1];
      if (begin == end) continue;
      // This cell and the next in z: one run. The next column's cells at
      // z - 1, z, z + 1: another. The other four neighbours find this cell.
      const uint32_t runEnd = cz + 1 < frame_.height ? cellStart_[cell + 2] : end;
      uint32_t nextBegin = 0, nextEnd = 0;
      if (cx + 1 < frame_.width) {
        nextBegin = cellStart_[CellIndex(cx + 1, std::max<int64_t>(cz - 1, 0))];
        nextEnd = cellStart_[CellIndex(cx + 1, std::min<int64_t>(cz + 1, frame_.height - 1)) + 1];
      }
      for (uint32_t k = begin; k < end; ++k) {
        const Entry& e = entries_[k];
        ScanRun(e, k + 1, runEnd, report);
        ScanRun(e, nextBegin, nextEnd, report);
      }
    }
  }
  for (size_t k = 0; k < large_.size(); ++k) {
    const uint32_t big = large_[k];
    const Aabb2& b = boxes[big];
    QuerySmall(b, [&](uint32_t j) {
      if (b.Overlaps(boxes[j])) report(big, j);
    });
    for (size_t m = k + 1; m < large_.size(); ++m)
      if (b.Overlaps(boxes[large_[m]])) report(big, large_[m]);
  }
}

template <typename Report>
void UniformGrid::ScanRun(const Entry& e, uint32_t from, uint32_t to, Report& report) const {
  // e's box as the bound the others' four must not pass.
  const float bound[4] = {-e.lo[2], -e.lo[3], -e.lo[0], -e.lo[1]};
#if defined(__SSE2__) || defined(_M_X64)
  const __m128 limit = _mm_loadu_ps(bound);
#endif
  for (uint32_t base = from; base < to; base += 32) {
    const uint32_t count = std::min<uint32_t>(to - base, 32);
    const Entry* block = entries_.data() + base;
    uint32_t mask = 0;
    for (uint32_t j = 0; j < count; ++j) {
#if defined(__SSE2__) || defined(_M_X64)
      const uint32_t meets = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(block[j].lo), limit)) == 15 ? 1u : 0u;
#else
      const float* o = block[j].lo;
      const uint32_t meets = static_cast<uint32_t>(o[0] <= bound[0]) & static_cast<uint32_t>(o[1] <= bound[1]) &
                             static_cast<uint32_t>(o[2] <= bound[2]) & static_cast<uint32_t>(o[3] <= bound[3]);
#endif
      mask |= meets << j;
    }
    while (mask != 0) {
      const int j = std::countr_zero(mask);
      mask &= mask - 1;
      report(e.index, block[j].index);
    }
  }
}

template <typename Fn>
void UniformGrid::Query(const Aabb2& box, Fn&& fn) const {
  QuerySmall(box, fn);
  for (uint32_t i : large_) fn(i);
}

template <typename Fn>
void UniformGrid::QuerySmall(const Aabb2& box, Fn&& fn) const {
  if (!entries_.empty()) {
    const int64_t x0 = std::max<int64_t>(CellX(box.minX - frame_.cellSize), 0);
    const int64_t x1 = std::min<int64_t>(CellX(box.maxX), frame_.width - 1);
    const int64_t z0 = std::max<int64_t>(CellZ(box.minZ - frame_.cellSize), 0);
    const int64_t z1 = std::min<int64_t>(CellZ(box.maxZ), frame_.height - 1);
    for (int64_t cx = x0; cx <= x1 && z0 <= z1; ++cx)
      for (uint32_t k = cellStart_[CellIndex(cx, z0)], end = cellStart_[CellIndex(cx, z1) + 1]; k < end; ++k)
        fn(entries_[k].index);
  }
}

}  // namespace sw::physics_detail
