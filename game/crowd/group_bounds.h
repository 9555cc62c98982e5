// The crowd's measured extent: a world box and where its centre lies from the
// crowd centre. The player ball asks how far the crowd reaches to either side
// of its side axis to keep the whole crowd on the road.
#pragma once

#include "engine/math/bounds.h"
#include "engine/math/vector.h"

class GroupBounds {
 public:
  static constexpr float HALF = 0.5f;

  /// `center` is the box centre minus the crowd centre.
  void SetBounds(const sw::Bounds& bounds, sw::Vector3 center) {
    cachedBounds_ = bounds;
    centerDiff_ = center;
  }
  /// Reach from the crowd centre toward the negative side of the axis:
  /// |size ⊙ axis × HALF − CenterDiff ⊙ axis|. Pass a component-wise absolute axis.
  float GetLeftSizeRelativeTo(sw::Vector3 axisNormal) const;
  /// Reach toward the positive side: |size ⊙ axis × HALF + CenterDiff ⊙ axis|.
  float GetRightSizeRelativeTo(sw::Vector3 axisNormal) const;

  const sw::Bounds& CachedBounds() const { return cachedBounds_; }
  sw::Vector3 CenterDiff() const { return centerDiff_; }

 private:
  sw::Bounds cachedBounds_;
  sw::Vector3 centerDiff_;
};
