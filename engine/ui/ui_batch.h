// UiBatch: turns laid-out UI elements into the renderer's UI triangles.
// Graphics (Image, Text, custom ones) call it from Populate; positions come
// in element space (canvas units, pivot at the origin) and are mapped to
// screen pixels by the element's geometry.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace sw {

/// A rounded rectangle as the shape shader draws it.
struct ShapeStyle {
  float cornerRadius = 0;  // element units
  float softness = 0;      // element units of edge blur (soft shadows)
  float borderWidth = 0;   // element units, drawn inside the edge
  Color borderColor = Color::black();
  Color topColor = Color::white();     // vertical gradient: top edge
  Color bottomColor = Color::white();  // bottom edge
};

class UiBatch {
 public:
  UiBatch(std::vector<UiVertex>& out, const RectGeometry& geometry) : out_(out), g_(geometry) {}

  const RectGeometry& geometry() const { return g_; }

  /// The rounded rectangle `shape`, drawn only inside `clip` (both in
  /// element units; clip a part of the shape for horizontal/vertical fill).
  void AddShape(const Rect& shape, const Rect& clip, const ShapeStyle& style);
  /// A fan from the shape's centre sweeping `fromDeg` by `sweepDeg`
  /// (negative: clockwise), cut from the rounded rectangle (radial fill).
  void AddShapeRadial(const Rect& shape, float fromDeg, float sweepDeg, const ShapeStyle& style);
  /// A sprite quad: `area` in element units shows atlas `uv` (u0, v0 top-left to u1, v1 bottom-right).
  void AddSprite(const Rect& area, const Rect& uv, Color color, const Rect* clip = nullptr);
  void AddSpriteRadial(const Rect& area, const Rect& uv, Color color, float fromDeg, float sweepDeg);
  /// A glyph quad from the font atlas (corners in element units).
  void AddGlyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                Color outlineColor, float outline);

 private:
  UiVertex ShapeVertex(Vector2 p, const Rect& shape, const ShapeStyle& style, float pad) const;
  UiVertex SpriteVertex(Vector2 p, const Rect& area, const Rect& uv, Color color) const;
  void Quad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);

  std::vector<UiVertex>& out_;
  const RectGeometry& g_;
};

/// The boundary points of a fan over `r` from `fromDeg` sweeping `sweepDeg`:
/// angles are measured in the rectangle's unit square, so a quarter fill
/// covers a quarter of any rectangle, corners included. Returns the count (at most 8).
int RadialFanPoints(const Rect& r, float fromDeg, float sweepDeg, Vector2 out[8]);

}  // namespace sw
