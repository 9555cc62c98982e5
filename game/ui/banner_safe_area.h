// BannerSafeArea: keeps a screen's content node (stretched over its canvas)
// clear of a banner ad shown across the bottom of the window. The node ends
// at the banner's top; when the room left is shorter than the reference
// height the node scales down as a whole, so a layout made for 1080x1920
// keeps its proportions and still fits above the banner.
#pragma once

#include "engine/core/component.h"

class BannerSafeArea : public sw::Component {
 public:
  float referenceHeight = 1920.0f;  // canvas units the layout needs

  /// The banner's height now, in screen pixels (0 when none is shown). Reads
  /// the enabled banners' list, so it is cheap enough for every frame.
  static float BannerHeightPx();
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
};
