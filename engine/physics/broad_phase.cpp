#include "engine/physics/broad_phase.h"

namespace sw::physics_detail {

void HashGrid::Build(const Aabb2* boxes, const uint8_t* include, uint32_t count, float cellSize, const Aabb2* clip) {
  cellSize_ = std::max(cellSize, 1e-3f);
  inverse_ = 1.0f / cellSize_;
  entries_.clear();
  oversize_.clear();
  entered_.clear();
  int32_t cx0 = 0, cx1 = 0, cz0 = 0, cz1 = 0;
  if (clip) {
    cx0 = Cell(clip->minX);
    cx1 = Cell(clip->maxX);
    cz0 = Cell(clip->minZ);
    cz1 = Cell(clip->maxZ);
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!include[i]) continue;
    const Aabb2& b = boxes[i];
    int32_t x0 = Cell(b.minX), x1 = Cell(b.maxX), z0 = Cell(b.minZ), z1 = Cell(b.maxZ);
    if (clip) {
      x0 = std::max(x0, cx0);
      x1 = std::min(x1, cx1);
      z0 = std::max(z0, cz0);
      z1 = std::min(z1, cz1);
      if (x0 > x1 || z0 > z1) continue;
    }
    entered_.push_back(i);
    const int64_t cells = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
    if (cells > kMaxCells) {
      oversize_.push_back(i);
      continue;
    }
    for (int32_t cx = x0; cx <= x1; ++cx)
      for (int32_t cz = z0; cz <= z1; ++cz) entries_.push_back({cx, cz, i});
  }

  // Counting sort of the entries by bucket.
  uint32_t buckets = 16;
  while (buckets < entries_.size() * 2) buckets <<= 1;
  mask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);
  for (const Entry& e : entries_) ++bucketStart_[Bucket(e.cx, e.cz) + 1];
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entries_.size());
  // Fill from the back so each bucket keeps insertion order.
  for (size_t k = entries_.size(); k-- > 0;) {
    const Entry& e = entries_[k];
    uint32_t b = Bucket(e.cx, e.cz);
    sorted_[--bucketStart_[b + 1]] = e;
  }
  // bucketStart_[b + 1] now holds the start of bucket b; shift back.
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b] = bucketStart_[b + 1];
  bucketStart_[buckets] = static_cast<uint32_t>(sorted_.size());
}

}  // namespace sw::physics_detail
