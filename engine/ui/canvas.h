// Canvas: the root of a screen-space UI tree. Its rectangle is the window,
// measured in canvas units: the reference resolution (1080x1920, portrait)
// scaled to the window, matching its width, its height or a blend
// (matchWidthOrHeight 0 = width, 1 = height, geometric blend between).
//
// Canvases draw in sortOrder (higher on top: HUD below popups, debug tools
// above everything); equal orders draw in the order they were enabled, so a
// popup shown later lies over an earlier one. Inside a canvas, the hierarchy
// is the draw order: later siblings and children draw over earlier ones.
//
// Switching a canvas off (SetEnabled(false)) makes its tree draw nothing and
// take no pointer events, while its objects stay active and keep updating.
// A canvas below another canvas does not sort on its own; switched off, it
// hides its subtree.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace sw {

class Camera;

class Canvas final : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.0f;  // 0: match width (portrait phones), 1: height
  int sortOrder = 0;
  /// The camera the game binds to popup canvases; drawing does not need it.
  Ref<Camera> worldCamera;
  /// Real seconds after the canvas is switched on during which it takes no
  /// presses (they are swallowed, not passed to what lies below); a press
  /// swallowed so starts the wait again. So the quick taps that closed one
  /// screen never press a button of the screen that replaces it, however
  /// long they go on. 0: answers at once.
  float inputGuardS = 0.3f;

  /// Screen pixels per canvas unit for a screen of that size.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  /// For the current screen (Screen::width/height).
  float scaleFactor() const;
  /// Size of the canvas rectangle in canvas units for the current screen.
  Vector2 size() const;
  /// No other canvas above it in the hierarchy.
  bool isRootCanvas() const;
  /// Switched on (or last swallowed a press) less than inputGuardS real seconds ago.
  bool isGuardingInput() const;
  /// Starts the guard's wait again from now (a press it swallowed).
  void ExtendInputGuard();

  /// Root canvases that are switched on, in draw order (bottom first).
  /// The vector is owned by the UI toolkit and refilled by each call.
  static const std::vector<Canvas*>& RootCanvasesInDrawOrder();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t enableSerial_ = 0;
  double enabledAtS_ = -1.0e9;  // real time of the last OnEnable
  int32_t registryIndex_ = -1;
};

}  // namespace sw
