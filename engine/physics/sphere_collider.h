// Sphere collider. Contacts treat it as an upright disc as tall as the sphere;
// queries and ray casts see the true sphere.
#pragma once

#include <algorithm>

#include "engine/physics/collider.h"

namespace sw {

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  /// Radius in local units (default 0.5), scaled by the largest axis of the scale.
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    Changed();
  }
};

}  // namespace sw
