#include "engine/physics/broad_phase.h"

namespace sw::physics_detail {

void UniformGrid::Build(const Aabb2* boxes, const uint8_t* include, uint32_t count, float cellSize) {
  cellSize_ = std::max(cellSize, 1e-3f);
  scratch_.clear();
  large_.clear();
  // Room for every box either way, so boxes moving between the lists (a
  // gate the crowd comes near) allocate nothing.
  scratch_.reserve(count);
  large_.reserve(count);
  entries_.reserve(count);
  cellOf_.reserve(count);
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;  // extent of the small boxes' lower corners
  for (uint32_t i = 0; i < count; ++i) {
    if (!include[i]) continue;
    const Aabb2& b = boxes[i];
    const float w = b.maxX - b.minX, d = b.maxZ - b.minZ;
    // Far-off or broken boxes are kept aside with the large ones.
    if (!(w >= 0.0f) || !(d >= 0.0f) || w > cellSize_ || d > cellSize_ || !std::isfinite(b.minX) ||
        !std::isfinite(b.minZ) || std::fabs(b.minX) > 1e7f || std::fabs(b.minZ) > 1e7f) {
      large_.push_back(i);
      continue;
    }
    const bool first = scratch_.empty();
    minX = first ? b.minX : std::min(minX, b.minX);
    minZ = first ? b.minZ : std::min(minZ, b.minZ);
    maxX = first ? b.minX : std::max(maxX, b.minX);
    maxZ = first ? b.minZ : std::max(maxZ, b.minZ);
    scratch_.push_back({{b.minX, b.minZ, -b.maxX, -b.maxZ}, i});
  }
  entries_.clear();
  width_ = height_ = 0;
  if (scratch_.empty()) return;

  // Too wide a spread for the cells: coarser cells (still correct, as every
  // small box stays within one cell's size).
  const double maxCells = std::max<double>(65536.0, 8.0 * static_cast<double>(scratch_.size()));
  if (cellStart_.capacity() < static_cast<size_t>(maxCells) + 2) cellStart_.reserve(static_cast<size_t>(maxCells) + 2);
  originX_ = minX;
  originZ_ = minZ;
  for (;;) {
    inverse_ = 1.0f / cellSize_;
    width_ = std::max<int64_t>(1, CellX(maxX) + 1);
    height_ = std::max<int64_t>(1, CellZ(maxZ) + 1);
    if (static_cast<double>(width_) * static_cast<double>(height_) <= maxCells) break;
    cellSize_ *= 2.0f;
  }
  const size_t cells = static_cast<size_t>(width_ * height_);

  // Counting sort by cell, keeping insertion order within a cell.
  cellStart_.assign(cells + 1, 0);
  cellOf_.resize(scratch_.size());
  for (size_t k = 0; k < scratch_.size(); ++k) {
    const int64_t cx = std::clamp<int64_t>(CellX(scratch_[k].lo[0]), 0, width_ - 1);
    const int64_t cz = std::clamp<int64_t>(CellZ(scratch_[k].lo[1]), 0, height_ - 1);
    cellOf_[k] = static_cast<uint32_t>(CellIndex(cx, cz));
    ++cellStart_[cellOf_[k] + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  entries_.resize(scratch_.size());
  for (size_t k = 0; k < scratch_.size(); ++k) entries_[cellStart_[cellOf_[k]]++] = scratch_[k];
  // cellStart_[c] now holds the end of cell c: shift back by one.
  for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
  cellStart_[0] = 0;
}

}  // namespace sw::physics_detail
