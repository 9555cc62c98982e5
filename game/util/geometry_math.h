// Vector helpers: directions in the plane, component-wise operations and
// random points in a box.
#pragma once

#include "engine/math/bounds.h"
#include "engine/math/vector.h"

class GeometryMath {
 public:
  GeometryMath() = delete;

  /// Unit vector from `first` to `second`; zero when the points are closer
  /// than 0.00001.
  static sw::Vector2 GetDirectionBetweenPoins2D(sw::Vector2 first, sw::Vector2 second);
};

/// A point drawn uniformly in the box: x, then y, then z from the shared
/// generator (three draws, in that order).
sw::Vector3 RandomPointInBounds(const sw::Bounds& bounds);

/// Component-wise absolute value.
sw::Vector3 Abs(sw::Vector3 vector);

/// Component-wise product.
sw::Vector3 Mul(sw::Vector3 vector, sw::Vector3 scaler);
