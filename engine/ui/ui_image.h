// UIImage: a coloured rounded rectangle, or a sprite from the atlas, in its
// object's rectangle; optionally filled only in part (progress bars, the
// skin progress picture, cooldown rings).
//
// Shapes: cornerRadius (canvas units; half the short side or more gives a
// pill or a circle), a border drawn inside the edge, a vertical gradient
// (gradient > 0 lightens the top edge) and softness, which blurs the edge
// outwards: a dark soft UIImage behind a panel is its drop shadow.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite_atlas.h"

namespace sw {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
/// Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: where the sweep starts.
enum class FillOrigin { Left, Right, Bottom, Top };

class UIImage final : public Graphic {
 public:
  UIImage() = default;
  explicit UIImage(Color c) { color_ = c; }
  UIImage(Sprite s, Color c = Color::white()) : sprite(s) { color_ = c; }

  Sprite sprite;           // none: the shape below
  float cornerRadius = 0;  // canvas units
  float softness = 0;      // canvas units of edge blur
  float borderWidth = 0;   // canvas units, inside the edge
  Color borderColor = Color::black();
  float gradient = 0;           // -1..1: how much lighter (or darker) the top edge is
  bool preserveAspect = false;  // sprites: fit inside the rectangle without stretching

  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;  // Radial360
  /// 0..1; values outside (and NaN) are clamped, as a progress of 120 % shows full.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  /// The area the picture takes inside `rect` (preserveAspect applied).
  Rect DrawArea(const Rect& rect) const;

  void Populate(UiBatch& batch, float alpha) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace sw
