/*
 * Turns anchors, pivots and offsets into rectangles and screen positions. Nothing is cached: each
 * query collects the chain of parents, starts from a screen-sized root and applies ChildGeometry
 * once per RectTransform on the way down. The screen queries then map corners or points through
 * the resulting transform or its inverse. Setters only store values, so a change shows in the next
 * query.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace sw {

// ---------------------------------------------------------------------------
// Affine2

Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2::IsDegenerate() const { return std::fabs(a * d - b * c) < 1e-12f; }

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // Chosen so that the inverse sends (tx, ty) back to the origin.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Vector2 Affine2::AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }

Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
  float rad = degrees * kDeg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// ---------------------------------------------------------------------------
// RectTransform

namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Rotation about the view axis of a transform, degrees counter-clockwise.
float RollDegrees(const Transform& t) {
  Quaternion q = t.localRotation();
  Vector3 right = q * Vector3::right();
  // When the object is turned edge-on, its right axis has no direction on screen, so the roll
  // counts as 0.
  if (std::fabs(right.x) < 1e-6f && std::fabs(right.y) < 1e-6f) return 0;
  return std::atan2(right.y, right.x) * kRad2Deg;
}

RectGeometry RootGeometry(const Canvas* canvas) {
  float sf = canvas ? canvas->scaleFactor() : 1.0f;
  RectGeometry g;
  // Dividing by the scale factor gives the size in canvas units: 540 pixels at a factor of 0.5 are
  // 1080 units wide.
  g.rect = {0, 0, Screen::width() / sf, Screen::height() / sf};
  g.toScreen = Affine2::Scale({sf, sf});
  return g;
}

}  // namespace

RectGeometry RectTransform::ChildGeometry(const RectGeometry& parent, const RectTransform& child) {
  const Rect& p = parent.rect;
  Vector2 aMin = p.min() + Mul(child.anchorMin_, p.size());
  Vector2 aMax = p.min() + Mul(child.anchorMax_, p.size());
  // Anchors 0 and 1 across a 1080-wide parent span 1080, so a sizeDelta of -40 gives a width of
  // 1040.
  Vector2 size = aMax - aMin + child.sizeDelta_;
  Vector2 pivotPos = aMin + Mul(aMax - aMin, child.pivot_) + child.anchoredPosition_;
  RectGeometry g;
  // The pivot becomes the origin: a width of 200 with pivot 0.25 runs from -50 to 150. Scale and
  // rotation therefore act about the pivot.
  g.rect = {-child.pivot_.x * size.x, -child.pivot_.y * size.y, size.x, size.y};
  const Transform& t = *child.transform();
  Vector3 s = t.localScale();
  g.toScreen = parent.toScreen * Affine2::TRS(pivotPos, RollDegrees(t), {s.x, s.y});
  return g;
}

RectGeometry ComputeUiGeometry(const GameObject& object) {
  // The chain from the top-most canvas (or the scene root) down to `object`.
  const Transform* chain[64];
  int count = 0;
  const Transform* top = nullptr;
  for (const Transform* t = object.transform(); t; t = t->parent()) {
    if (count < 64) chain[count++] = t;
    // Overwritten at every canvas on the way up, so the outermost one wins, as in
    // RectTransform::canvas().
    if (t->gameObject()->GetComponent<Canvas>()) top = t;
  }
  int start = count - 1;
  if (top)
    while (chain[start] != top) --start;
  const Canvas* canvas = top ? top->gameObject()->GetComponent<Canvas>() : nullptr;
  RectGeometry g = RootGeometry(canvas);
  // The canvas itself fills the screen; below it each RectTransform nests.
  for (int i = top ? start - 1 : start; i >= 0; --i)
    if (const RectTransform* rt = chain[i]->gameObject()->GetComponent<RectTransform>())
      g = RectTransform::ChildGeometry(g, *rt);
  return g;
}

RectGeometry RectTransform::ComputeGeometry() const { return ComputeUiGeometry(*gameObject()); }

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  sizeDelta_ = size;
  anchoredPosition_ = offset;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // With the pivot in the middle the offsets split evenly around it.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // With insets of 10 left and 30 right and a centred pivot, sizeDelta is -40 and the offset 10 -
  // 20 = -10. In a parent 100 wide the pivot lands at 40 and the width is 60, so the edges are at
  // 10 and 70. The current pivot is used, so changing it later shifts the rectangle.
  anchoredPosition_ = {left + sizeDelta_.x * pivot_.x, bottom + sizeDelta_.y * pivot_.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  // Without a parent the span is zero and sizeDelta becomes the size itself. Otherwise anchors
  // 0.25 and 0.75 in a parent 800 wide span 400, and asking for 500 stores 100. The result fits
  // the parent's size at this moment only.
  Transform* parent = transform()->parent();
  Vector2 parentSize = parent ? ComputeUiGeometry(*parent->gameObject()).rect.size() : Vector2{};
  int i = axis == RectAxis::Horizontal ? 0 : 1;
  float span =
      (i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y) * (i == 0 ? parentSize.x : parentSize.y);
  (i == 0 ? sizeDelta_.x : sizeDelta_.y) = size - span;
}

void RectTransform::SetSize(Vector2 size) {
  SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
  RectGeometry g = ComputeGeometry();
  const Rect& r = g.rect;
  out[0] = g.toScreen.Apply({r.xMin(), r.yMin()});
  out[1] = g.toScreen.Apply({r.xMin(), r.yMax()});
  out[2] = g.toScreen.Apply({r.xMax(), r.yMax()});
  out[3] = g.toScreen.Apply({r.xMax(), r.yMin()});
}

Rect RectTransform::screenRect() const {
  Vector2 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // A rotated or mirrored element can have any corner outermost, so all four are compared.
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
  // For an element scaled to zero the inverse is the identity, and the screen point comes back
  // unchanged.
  return ComputeGeometry().toScreen.Inverse().Apply(screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  RectGeometry g = ComputeGeometry();
  // Needed because the identity inverse would test raw pixels against the rectangle and could
  // report a hit on an element scaled to nothing.
  if (g.toScreen.IsDegenerate()) return false;
  return g.rect.Contains(g.toScreen.Inverse().Apply(screenPoint));
}

void RectTransform::ForceUpdateRectTransforms() { LayoutGroup::ApplySubtree(*gameObject()); }

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace sw
