// Box collider: turns with the object about the vertical axis only.
#pragma once

#include <cmath>

#include "engine/physics/collider.h"

namespace sw {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  /// Full size in local units (default 1, 1, 1).
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size) {
    size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    Changed();
  }
};

}  // namespace sw
