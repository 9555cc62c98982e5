/*
 * Plain vector arithmetic without state of its own; only the random point has a side effect,
 * advancing the shared generator.
 */
#include "game/util/geometry_math.h"

#include <cmath>

#include "engine/math/random.h"

sw::Vector2 GeometryMath::GetDirectionBetweenPoins2D(sw::Vector2 first, sw::Vector2 second) {
  sw::Vector2 delta = second - first;
  float distance = delta.magnitude();
  // Guards the division below against a zero length. From (1, 1) to (4, 5) the delta (3, 4) has
  // length 5, giving (0.6, 0.8).
  if (distance < 0.00001f) return sw::Vector2::zero();
  return delta / distance;
}

sw::Vector3 RandomPointInBounds(const sw::Bounds& bounds) {
  sw::Vector3 min = bounds.min();
  sw::Vector3 max = bounds.max();
  sw::Random& random = sw::Random::Get();
  // Separate statements: the draw order is part of a seeded run.
  float x = random.Range(min.x, max.x);
  float y = random.Range(min.y, max.y);
  float z = random.Range(min.z, max.z);
  return {x, y, z};
}

sw::Vector3 Abs(sw::Vector3 vector) { return {std::fabs(vector.x), std::fabs(vector.y), std::fabs(vector.z)}; }

sw::Vector3 Mul(sw::Vector3 vector, sw::Vector3 scaler) {
  return {vector.x * scaler.x, vector.y * scaler.y, vector.z * scaler.z};
}
