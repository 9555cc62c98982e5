// CanvasExpandFit: keeps its canvas at least as big as the reference
// resolution in both directions, whatever the window's shape. A portrait
// phone narrower than the reference matches the width (taller canvas); a
// tablet or a landscape window matches the height (wider canvas). Screens
// laid out for the 1080x1920 reference then never leave the window; they
// only get more room at the sides or at the top and bottom.
#pragma once

#include "engine/core/component.h"

namespace sw {
class Canvas;
}

class CanvasExpandFit : public sw::Component {
 public:
  /// Sets the canvas's match for a screen of that size (0 width, 1 height).
  static float MatchFor(float referenceWidth, float referenceHeight, int screenWidth, int screenHeight);
  void Refresh();

 protected:
  void Awake() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
};
