// RectTransform: the rectangle of a UI object inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1
// top-right); equal anchors pin a point, different anchors stretch. The
// pivot is the fraction of this rectangle that sits at the anchored
// position, which is measured from the anchor point (lerped by the pivot).
// sizeDelta is the size minus the anchors' span, so with pinned anchors it
// is simply the size. Scale and rotation (about z) come from the object's
// Transform, so DOScale(transform) animates a UI element.
//
// Units are canvas units (the canvas's 1080x1920 reference); screen
// queries answer in screen pixels, origin at the bottom-left, as
// Input::mousePosition(). Layout is computed when asked for, from the
// current values up the parent chain, so queries are never stale.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace sw {

class Canvas;
class GameObject;

/// Axis-aligned rectangle: position of the bottom-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

/// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// Applies the linear part only (directions and lengths).
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  /// This after `o`: (this * o).Apply(p) == Apply(o.Apply(p)).
  Affine2 operator*(const Affine2& o) const;
  /// The inverse map; identity when this one is degenerate (zero scale).
  Affine2 Inverse() const;
  bool IsDegenerate() const;
  /// Length of the images of the x and y unit vectors.
  Vector2 AxisScale() const;
  static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  /// Translate(t) * Rotate(degrees, counter-clockwise) * Scale(s).
  static Affine2 TRS(Vector2 t, float degrees, Vector2 s);
};

/// Where a UI object lands: `rect` in its own space (pivot at the origin,
/// canvas units) and the map from that space to screen pixels.
struct RectGeometry {
  Rect rect;
  Affine2 toScreen;
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  /// Pivot position relative to the anchor point, canvas units (tweened by DOAnchorPos).
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

  /// Pins the anchors and pivot at `anchor` (e.g. (0.5, 1) top centre) and
  /// places a `size` rectangle `offset` away from it.
  void Place(Vector2 anchor, Vector2 size, Vector2 offset = {}, Vector2 pivot = {0.5f, 0.5f});
  /// Stretches over the parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  /// Makes the laid-out size along `axis` equal `size`, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  void SetSize(Vector2 size);

  /// The laid-out rectangle relative to the pivot, canvas units.
  Rect rect() const { return ComputeGeometry().rect; }
  /// Laid-out rectangle and placement on screen, from the current values.
  RectGeometry ComputeGeometry() const;
  /// The four corners on screen (pixels): bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector2 out[4]) const;
  /// Bounding box of the corners on screen, pixels.
  Rect screenRect() const;
  /// Screen point (pixels) in this rectangle's space (pivot at the origin).
  Vector2 ScreenToLocal(Vector2 screenPoint) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  /// Runs the layout groups of this subtree now (they run anyway once per
  /// frame before pointer routing and drawing). Call it after changing
  /// children when their positions are needed in the same frame.
  void ForceUpdateRectTransforms();

  /// The canvas this object is drawn by (the top-most canvas above it), or null.
  Canvas* canvas() const;

  /// Geometry of `child` inside a parent laid out as `parent` (the layout rule).
  static RectGeometry ChildGeometry(const RectGeometry& parent, const RectTransform& child);

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
};

/// Geometry of any UI object: its RectTransform's, or its parent's when it has
/// none (a plain grouping object). Root canvases fill the screen.
RectGeometry ComputeUiGeometry(const GameObject& object);

}  // namespace sw
