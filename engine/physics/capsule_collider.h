// Capsule collider, always upright (along the world vertical axis).
#pragma once

#include <algorithm>

#include "engine/physics/collider.h"

namespace sw {

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  /// Radius in local units (default 0.5), scaled by the larger of scale x and z.
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    Changed();
  }
  /// Height end to end, caps included (default 2), scaled by scale y. A height
  /// below twice the radius gives a sphere.
  float height() const { return height_; }
  void SetHeight(float height) {
    height_ = std::max(0.0f, height);
    Changed();
  }
};

}  // namespace sw
