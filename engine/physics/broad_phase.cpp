#include "engine/physics/broad_phase.h"

namespace sw::physics_detail {

void HashGrid::Build(const Aabb2* boxes, const uint8_t* include, uint32_t count, float cellSize) {
  cellSize_ = std::max(cellSize, 1e-3f);
  inverse_ = 1.0f / cellSize_;
  entries_.clear();
  large_.clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (!include[i]) continue;
    const Aabb2& b = boxes[i];
    if (b.maxX - b.minX > cellSize_ || b.maxZ - b.minZ > cellSize_ || !(b.maxX - b.minX >= 0.0f))
      large_.push_back(i);
    else
      entries_.push_back({Cell(b.minX), Cell(b.minZ), i});
  }

  // Counting sort of the entries by bucket.
  uint32_t buckets = 16;
  while (buckets < entries_.size() * 2) buckets <<= 1;
  mask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);
  for (const Entry& e : entries_) ++bucketStart_[Bucket(e.cx, e.cz) + 1];
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entries_.size());
  // Fill from the back so each bucket keeps insertion order; afterwards
  // bucketStart_[b + 1] holds the start of bucket b, so shift back by one.
  for (size_t k = entries_.size(); k-- > 0;) {
    const Entry& e = entries_[k];
    sorted_[--bucketStart_[Bucket(e.cx, e.cz) + 1]] = e;
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b] = bucketStart_[b + 1];
  bucketStart_[buckets] = static_cast<uint32_t>(sorted_.size());
}

}  // namespace sw::physics_detail
