/*
 * Draws an image element either as an atlas sprite or, when no sprite is set, as a styled rounded
 * rectangle. Populate works out the drawn area, then applies the fill as a clip rectangle for
 * linear fills or as an angular sweep for radial ones, and hands the result to the batch.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_batch.h"

namespace sw {

// NaN is caught first because std::clamp would pass it through, and it would then slip past the <=
// 0 test in Populate.
void UIImage::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Rect UIImage::DrawArea(const Rect& rect) const {
  if (!preserveAspect || !sprite) return rect;
  float aspect = SpriteAtlas::Get().Aspect(sprite);
  float w = rect.width, h = rect.height;
  if (w <= 0 || h <= 0) return rect;
  // Shrinks only the side that is too long. With aspect 2, a 300x100 rectangle gives 200x100 and a
  // 100x100 one gives 100x50, both centred.
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return {rect.center().x - w * 0.5f, rect.center().y - h * 0.5f, w, h};
}

namespace {

// The part of `r` a linear fill keeps.
Rect LinearClip(const Rect& r, FillMethod method, FillOrigin origin, float amount) {
  Rect c = r;
  if (method == FillMethod::Horizontal) {
    c.width = r.width * amount;
    // With x 10, width 200 and amount 0.25, a fill from the right keeps 50 units starting at 160.
    // Any other origin keeps the left part.
    if (origin == FillOrigin::Right) c.x = r.xMax() - c.width;
  } else {
    c.height = r.height * amount;
    if (origin == FillOrigin::Top) c.y = r.yMax() - c.height;
  }
  return c;
}

float StartAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right:
      return 0;
    case FillOrigin::Top:
      return 90;
    case FillOrigin::Left:
      return 180;
    case FillOrigin::Bottom:
      return 270;
  }
  return 90;
}

}  // namespace

void UIImage::Populate(UiBatch& batch, float alpha) {
  if (fillMethod != FillMethod::None && fillAmount_ <= 0) return;
  Color c = color_.WithAlpha(color_.a * alpha);
  if (c.a <= 0) return;
  const Rect area = DrawArea(batch.geometry().rect);
  // A full radial fill takes the plain path, as there is nothing to cut away.
  const bool radial = fillMethod == FillMethod::Radial360 && fillAmount_ < 1.0f;
  const float sweep = 360.0f * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
  const bool linear = fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical;
  // The clip is kept apart from the area so that a partial fill cuts the picture instead of
  // squeezing it.
  const Rect clip = linear ? LinearClip(area, fillMethod, fillOrigin, fillAmount_) : area;

  if (sprite) {
    const SpriteAtlas::Entry* e = SpriteAtlas::Get().Info(sprite);
    if (!e) return;
    if (radial)
      batch.AddSpriteRadial(area, e->uv, c, StartAngle(fillOrigin), sweep);
    else
      batch.AddSprite(area, e->uv, c, linear ? &clip : nullptr);
    return;
  }
  ShapeStyle style;
  style.cornerRadius = cornerRadius;
  style.softness = softness;
  style.borderWidth = borderWidth;
  style.borderColor = borderColor.WithAlpha(borderColor.a * alpha);
  style.bottomColor = c;
  // A positive gradient blends the top edge towards white and a negative one towards black, both
  // at the fill's own alpha so the opacity stays even.
  style.topColor = gradient >= 0 ? Color::Lerp(c, Color::white().WithAlpha(c.a), gradient)
                                 : Color::Lerp(c, Color::black().WithAlpha(c.a), -gradient);
  if (radial)
    batch.AddShapeRadial(area, StartAngle(fillOrigin), sweep, style);
  else
    batch.AddShape(area, clip, style);
}

}  // namespace sw
