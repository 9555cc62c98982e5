/*
 * Halves the box along the axis and shifts it by the centre offset: width 4, offset 0.5 gives 1.5
 * left, 2.5 right.
 */
#include "game/crowd/group_bounds.h"

using sw::Vector3;

float GroupBounds::GetLeftSizeRelativeTo(Vector3 axisNormal) const {
  return (Vector3::Scale(cachedBounds_.size(), axisNormal) * HALF - Vector3::Scale(centerDiff_, axisNormal))
      .magnitude();
}

float GroupBounds::GetRightSizeRelativeTo(Vector3 axisNormal) const {
  return (Vector3::Scale(cachedBounds_.size(), axisNormal) * HALF + Vector3::Scale(centerDiff_, axisNormal))
      .magnitude();
}
