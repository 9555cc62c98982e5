/*
 * Appends screen-space triangles for shapes, sprites and glyphs to out_, three vertices per
 * triangle with no index list. Positions come in as element units and pass through g_.toScreen,
 * while the mode stored in a vertex tells the three kinds apart. Rectangles go through Quad; the
 * radial versions build a triangle fan around the centre from RadialFanPoints. Clipping is done
 * here by trimming the geometry, while the shape or uv mapping stays that of the whole element.
 */
#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/math/vector.h"

namespace sw {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void SetColor(uint8_t out[4], Color c) {
  out[0] = ToByte(c.r);
  out[1] = ToByte(c.g);
  out[2] = ToByte(c.b);
  out[3] = ToByte(c.a);
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that don't overlap give a zero size rather than a negative one, which AddSprite
  // then drops.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Point on the border of the unit square [-1,1]^2 in the direction of `deg`.
Vector2 SquareBorder(float deg) {
  float rad = deg * kDeg2Rad;
  float c = std::cos(rad), s = std::sin(rad);
  // Dividing by the larger part puts that coordinate on the border: 30 degrees gives (0.866, 0.5)
  // / 0.866 = (1, 0.577). The larger part is at least about 0.707, so it can't be zero.
  float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

}  // namespace

// Angles are measured on the unit square and then stretched to the rectangle, so 45 degrees hits
// the corner whatever the aspect ratio. Neighbouring points share a side, so the fan's triangles
// follow the border exactly.
int RadialFanPoints(const Rect& r, float fromDeg, float sweepDeg, Vector2 out[8]) {
  Vector2 c = r.center(), h = r.size() * 0.5f;
  int count = 0;
  auto place = [&](Vector2 unit) {
    if (count < 8) out[count++] = {c.x + unit.x * h.x, c.y + unit.y * h.y};
  };
  // A full turn is the most the fan can cover: two end points and up to four corners fit the 8
  // slots.
  sweepDeg = std::clamp(sweepDeg, -360.0f, 360.0f);
  place(SquareBorder(fromDeg));
  // Corners passed on the way sit at 45 + 90k degrees.
  const float dir = sweepDeg < 0 ? -1.0f : 1.0f;
  const float span = std::fabs(sweepDeg);
  // Picks the next corner strictly past the start, since the start is already placed. From 0 with
  // a sweep of 100 it gives 45; the next, 135, is out of reach, so the points are 0, 45 and 100.
  // From 45 it gives 135.
  float first = dir > 0 ? std::floor((fromDeg - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                        : std::ceil((fromDeg - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
  // The small margin leaves out a corner that coincides with the end point placed below.
  for (float a = first; std::fabs(a - fromDeg) < span - 1e-4f; a += 90.0f * dir) place(SquareBorder(a));
  place(SquareBorder(fromDeg + sweepDeg));
  return count;
}

UiVertex UiBatch::ShapeVertex(Vector2 p, const Rect& shape, const ShapeStyle& style, float pad) const {
  (void)pad;
  Vector2 scale = g_.toScreen.AxisScale();
  float minScale = std::min(scale.x, scale.y);
  Vector2 c = shape.center();
  UiVertex v;
  Vector2 s = g_.toScreen.Apply(p);
  v.x = s.x;
  v.y = s.y;
  // The offset from the shape's centre takes just the axis scale, while x and y take the full
  // transform. The half sizes use the same scale, so offsets and extents can be compared directly.
  v.u = (p.x - c.x) * scale.x;
  v.v = (p.y - c.y) * scale.y;
  v.halfWidth = shape.width * 0.5f * scale.x;
  v.halfHeight = shape.height * 0.5f * scale.y;
  // Lengths without a direction use the smaller axis scale: at scales 2 and 3 a radius of 10
  // becomes 20.
  v.radius = style.cornerRadius * minScale;
  v.softness = style.softness * minScale;
  v.outline = style.borderWidth * minScale;
  v.mode = static_cast<float>(UiMode::Shape);
  // Clamped because padded vertices lie outside the shape; they take the edge colours.
  float t = shape.height > 0 ? std::clamp((p.y - shape.yMin()) / shape.height, 0.0f, 1.0f) : 0.5f;
  SetColor(v.color, Color::LerpUnclamped(style.bottomColor, style.topColor, t));
  SetColor(v.outlineColor, style.borderColor);
  return v;
}

UiVertex UiBatch::SpriteVertex(Vector2 p, const Rect& area, const Rect& uv, Color color) const {
  UiVertex v;
  Vector2 s = g_.toScreen.Apply(p);
  v.x = s.x;
  v.y = s.y;
  // Fractions are of the whole area, not the clipped part, so clipping crops the picture instead
  // of squeezing it: cutting 0..100 at 50 ends halfway through the uv width.
  float fx = area.width > 0 ? (p.x - area.xMin()) / area.width : 0;
  float fy = area.height > 0 ? (area.yMax() - p.y) / area.height : 0;  // v runs down
  v.u = uv.x + fx * uv.width;
  v.v = uv.y + fy * uv.height;
  v.mode = static_cast<float>(UiMode::Sprite);
  SetColor(v.color, color);
  return v;
}

void UiBatch::Quad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
  // Both triangles share the bl to tr diagonal and wind the same way. The parameters run bl, tl,
  // tr, br, unlike the order pushed.
  out_.push_back(bl);
  out_.push_back(br);
  out_.push_back(tr);
  out_.push_back(bl);
  out_.push_back(tr);
  out_.push_back(tl);
}

void UiBatch::AddShape(const Rect& shape, const Rect& clip, const ShapeStyle& style) {
  if (shape.width <= 0 || shape.height <= 0 || g_.toScreen.IsDegenerate()) return;
  // Grow the quad past the edge by the blur plus a pixel for the antialiased rim,
  // except where the clip cuts the shape.
  Vector2 scale = g_.toScreen.AxisScale();
  // Dividing by the scale turns 1.5 pixels into element units, 0.75 at scale 2; the floor avoids
  // dividing by zero.
  float pad = style.softness + 1.5f / std::max(1e-4f, std::min(scale.x, scale.y));
  // Example: a shape over 0..100 with a clip over 0..40 and a pad of 2 spans -2..40, soft on the
  // left and cut hard on the right.
  float x0 = clip.xMin() <= shape.xMin() ? shape.xMin() - pad : clip.xMin();
  float y0 = clip.yMin() <= shape.yMin() ? shape.yMin() - pad : clip.yMin();
  float x1 = clip.xMax() >= shape.xMax() ? shape.xMax() + pad : clip.xMax();
  float y1 = clip.yMax() >= shape.yMax() ? shape.yMax() + pad : clip.yMax();
  // Drops a clip lying wholly beyond the shape: a clip over 120..150 would give x0 = 120 and x1 =
  // 102.
  if (x1 <= x0 || y1 <= y0) return;
  Quad(ShapeVertex({x0, y0}, shape, style, pad), ShapeVertex({x0, y1}, shape, style, pad),
       ShapeVertex({x1, y1}, shape, style, pad), ShapeVertex({x1, y0}, shape, style, pad));
}

void UiBatch::AddShapeRadial(const Rect& shape, float fromDeg, float sweepDeg, const ShapeStyle& style) {
  if (shape.width <= 0 || shape.height <= 0 || sweepDeg == 0 || g_.toScreen.IsDegenerate()) return;
  Vector2 scale = g_.toScreen.AxisScale();
  float pad = style.softness + 1.5f / std::max(1e-4f, std::min(scale.x, scale.y));
  // The fan follows the padded border so the blurred rim isn't cut off, but the vertices still
  // describe the original shape.
  Rect grown{shape.x - pad, shape.y - pad, shape.width + 2 * pad, shape.height + 2 * pad};
  Vector2 fan[8];
  int n = RadialFanPoints(grown, fromDeg, sweepDeg, fan);
  UiVertex centre = ShapeVertex(shape.center(), shape, style, pad);
  for (int i = 0; i + 1 < n; ++i) {
    out_.push_back(centre);
    out_.push_back(ShapeVertex(fan[i], shape, style, pad));
    out_.push_back(ShapeVertex(fan[i + 1], shape, style, pad));
  }
}

void UiBatch::AddSprite(const Rect& area, const Rect& uv, Color color, const Rect* clip) {
  Rect r = clip ? Intersect(area, *clip) : area;
  if (r.width <= 0 || r.height <= 0 || g_.toScreen.IsDegenerate()) return;
  Quad(SpriteVertex({r.xMin(), r.yMin()}, area, uv, color), SpriteVertex({r.xMin(), r.yMax()}, area, uv, color),
       SpriteVertex({r.xMax(), r.yMax()}, area, uv, color), SpriteVertex({r.xMax(), r.yMin()}, area, uv, color));
}

void UiBatch::AddSpriteRadial(const Rect& area, const Rect& uv, Color color, float fromDeg, float sweepDeg) {
  if (area.width <= 0 || area.height <= 0 || sweepDeg == 0 || g_.toScreen.IsDegenerate()) return;
  Vector2 fan[8];
  int n = RadialFanPoints(area, fromDeg, sweepDeg, fan);
  UiVertex centre = SpriteVertex(area.center(), area, uv, color);
  // n border points make n - 1 triangles, and the uv mapping stays that of the full area, so the
  // sweep uncovers the picture without distorting it.
  for (int i = 0; i + 1 < n; ++i) {
    out_.push_back(centre);
    out_.push_back(SpriteVertex(fan[i], area, uv, color));
    out_.push_back(SpriteVertex(fan[i + 1], area, uv, color));
  }
}

void UiBatch::AddGlyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                       Color outlineColor, float outline) {
  auto make = [&](float x, float y, float u, float v) {
    UiVertex out;
    Vector2 s = g_.toScreen.Apply({x, y});
    out.x = s.x;
    out.y = s.y;
    out.u = u;
    out.v = v;
    // Already in distance-field units, so it isn't multiplied by the screen scale as a shape's
    // border is.
    out.outline = outline;
    out.mode = static_cast<float>(UiMode::Text);
    SetColor(out.color, color);
    SetColor(out.outlineColor, outlineColor);
    return out;
  };
  // Atlas rows run downwards: the quad's top edge (y1) takes v0.
  Quad(make(x0, y0, u0, v1), make(x0, y1, u0, v0), make(x1, y1, u1, v0), make(x1, y0, u1, v1));
}

}  // namespace sw
