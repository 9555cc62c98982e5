#include "engine/physics/query_grid.h"

namespace sw::physics_detail {

void QueryGrid::Build(std::span<const Item> entries, float cellSize) {
  cellSize_ = std::max(cellSize, 1e-3f);
  const size_t count = entries.size();
  items_.clear();
  large_.clear();
  cellOf_.clear();
  items_.reserve(count);
  large_.reserve(count);
  sorted_.reserve(count);
  cellOf_.reserve(count);
  // Extent of the small entries' centres.
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  bool any = false;
  for (const Item& item : entries) {
    if (item.large || !std::isfinite(item.x) || !std::isfinite(item.z)) {
      large_.push_back(item);
      continue;
    }
    items_.push_back(item);
    minX = any ? std::min(minX, item.x) : item.x;
    minZ = any ? std::min(minZ, item.z) : item.z;
    maxX = any ? std::max(maxX, item.x) : item.x;
    maxZ = any ? std::max(maxZ, item.z) : item.z;
    any = true;
  }
  width_ = height_ = 0;
  if (items_.empty()) return;
  // Scenery spread far apart would need too many cells: coarser cells then.
  const double maxCells = std::max<double>(65536.0, 8.0 * static_cast<double>(items_.size()));
  // Room for the largest grid this many entries may use, so the grid can
  // follow a crowd spreading out without allocating.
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

  // Counting sort of the entries by cell, rows of cells one after another.
  cellStart_.assign(cells + 1, 0);
  cellOf_.resize(items_.size());
  for (size_t k = 0; k < items_.size(); ++k) {
    const int64_t cx = std::clamp<int64_t>(CellX(items_[k].x), 0, width_ - 1);
    const int64_t cz = std::clamp<int64_t>(CellZ(items_[k].z), 0, height_ - 1);
    cellOf_[k] = static_cast<uint32_t>(cz * width_ + cx);
    ++cellStart_[cellOf_[k] + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  // Fill in build order; afterwards cellStart_[c] has moved to the end of
  // cell c, which is the start of cell c + 1, so shift back by one.
  sorted_.resize(items_.size());
  for (size_t k = 0; k < items_.size(); ++k) sorted_[cellStart_[cellOf_[k]]++] = items_[k];
  for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
  cellStart_[0] = 0;
  items_.swap(sorted_);
}

}  // namespace sw::physics_detail
