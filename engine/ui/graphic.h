// Graphic: a UI component that draws something in its object's rectangle and
// can be hit by the pointer (UIImage, Text, or a game's own).
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace sw {

class UiBatch;

class Graphic : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::kGraphic;
  using KindClass = Graphic;

  /// Tint with alpha (tweened by DOColor and DOFade).
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  /// Takes pointer hits inside its rectangle. Off for decoration, so
  /// presses reach what lies below (shadows, glows, labels on buttons).
  bool raycastTarget = true;

  /// Adds its triangles in element space; `alpha` is the product of the
  /// canvas groups above it. Called by the UI system while drawing.
  virtual void Populate(UiBatch& batch, float alpha) = 0;

 protected:
  Color color_ = Color::white();
};

}  // namespace sw
