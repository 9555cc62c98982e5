/*
 * Sorts the entries to be searched into a dense grid of cells. Entries without a usable cell go to
 * a list that every query reads whole; the others set the grid's extent and are sorted so that
 * each cell's entries lie together.
 */
#include "engine/physics/query_grid.h"

namespace sw::physics_detail {

void QueryGrid::Build(std::span<const Item> entries, float cellSize) {
  const size_t count = entries.size();
  items_.clear();
  large_.clear();
  items_.reserve(count);
  large_.reserve(count);
  sorted_.reserve(count);
  cellOf_.reserve(count);
  // Extent of the small entries' centres.
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  for (const Item& item : entries) {
    // A NaN or infinite centre would spoil the extent and has no cell.
    if (item.large || !std::isfinite(item.x) || !std::isfinite(item.z)) {
      large_.push_back(item);
      continue;
    }
    const bool first = items_.empty();
    minX = first ? item.x : std::min(minX, item.x);
    minZ = first ? item.z : std::min(minZ, item.z);
    maxX = first ? item.x : std::max(maxX, item.x);
    maxZ = first ? item.z : std::max(maxZ, item.z);
    items_.push_back(item);
  }
  frame_.Clear();
  frame_.cellSize = std::max(cellSize, 1e-3f);
  // The cell starts stay stale here; Query checks for empty items before reading them.
  if (items_.empty()) return;
  // Cells are stored row by row.
  frame_.Fit(minX, minZ, maxX, maxZ, items_.size(), cellSize);
  SortIntoCells(
      items_, frame_,
      [&](const Item& item) {
        // Clamping keeps an entry at the extent's edge inside the cell array.
        const int64_t cx = std::clamp<int64_t>(CellX(item.x), 0, frame_.width - 1);
        const int64_t cz = std::clamp<int64_t>(CellZ(item.z), 0, frame_.height - 1);
        return static_cast<uint32_t>(cz * frame_.width + cx);
      },
      cellOf_, cellStart_, sorted_);
  items_.swap(sorted_);
}

}  // namespace sw::physics_detail
