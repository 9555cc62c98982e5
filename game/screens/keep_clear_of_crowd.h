// KeepClearOfCrowd: lifts a row of the start screen (the upgrade cards) so
// that the crowd waiting on the road below it stays in sight. The 3D camera
// puts the crowd at the same share of the window's height on every shape,
// while the screen's layout is measured from its bottom edge in canvas units,
// so on a tall phone (or above a banner ad) the crowd would rise behind the
// cards. Each frame the row moves up until its bottom is `margin` above the
// heads of the crowd, but never so far that its top reaches `topClearance`
// below the top of its parent (where the screen's right column ends).
//
// The component sits on a node stretched over the screen's content, the
// row's parts its children; `rowBottom` and `rowTop` are the row's edges
// above the content's bottom when it is not lifted. Where the top leaves no
// room to rise (a window no taller than the layout) the row shrinks toward
// its top instead, to three quarters at the least.
#pragma once

#include "engine/core/component.h"

class KeepClearOfCrowd : public sw::Component {
 public:
  float rowBottom = 0.0f;
  float rowTop = 0.0f;
  float margin = 24.0f;
  float topClearance = 0.0f;

  /// Canvas units the row is lifted by now.
  float Lift() const { return lift_; }
  float Scale() const { return scale_; }
  void Refresh();

 protected:
  void LateUpdate() override { Refresh(); }

 private:
  float lift_ = 0.0f;
  float scale_ = 1.0f;
};
