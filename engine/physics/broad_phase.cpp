#include "engine/physics/broad_phase.h"

namespace sw::physics_detail {

void GridFrame::Fit(float minX, float minZ, float maxX, float maxZ, size_t count, float minCellSize) {
  const double most = static_cast<double>(MaxCells(count));
  cellSize = std::max(minCellSize, 1e-3f);
  originX = minX;
  originZ = minZ;
  for (;;) {
    inverse = 1.0f / cellSize;
    width = std::max<int64_t>(1, CellX(maxX) + 1);
    height = std::max<int64_t>(1, CellZ(maxZ) + 1);
    if (static_cast<double>(width) * static_cast<double>(height) <= most) break;
    cellSize *= 2.0f;
  }
}

void UniformGrid::Build(const Aabb2* boxes, const uint8_t* include, uint32_t count, float cellSize) {
  const float small = std::max(cellSize, 1e-3f);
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
    if (!(w >= 0.0f) || !(d >= 0.0f) || w > small || d > small || !std::isfinite(b.minX) || !std::isfinite(b.minZ) ||
        std::fabs(b.minX) > 1e7f || std::fabs(b.minZ) > 1e7f) {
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
  frame_.Clear();
  frame_.cellSize = small;
  mostInACell_ = 0;
  if (scratch_.empty()) return;
  // Coarser cells for a wide spread are still correct: every small box
  // stays within one cell's size. Cells are stored column by column.
  frame_.Fit(minX, minZ, maxX, maxZ, scratch_.size(), small);
  SortIntoCells(
      scratch_, frame_,
      [&](const Entry& e) {
        const int64_t cx = std::clamp<int64_t>(CellX(e.lo[0]), 0, frame_.width - 1);
        const int64_t cz = std::clamp<int64_t>(CellZ(e.lo[1]), 0, frame_.height - 1);
        return static_cast<uint32_t>(CellIndex(cx, cz));
      },
      cellOf_, cellStart_, entries_);
  for (const uint32_t cell : cellOf_) mostInACell_ = std::max(mostInACell_, cellStart_[cell + 1] - cellStart_[cell]);
}

}  // namespace sw::physics_detail
