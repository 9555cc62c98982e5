// TextLabel: a line (or lines) of text in the world, at its object's
// position: numbers on gates and walls, the crowd count, health bar text.
// Billboard labels turn to face the camera; the others lie in the object's
// x/y plane and read from its -z side.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/font_atlas.h"

namespace sw {

class TextLabel final : public Component {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string t, float size_ = 1.0f) : text(std::move(t)), size(size_) {}

  std::string text;   // UTF-8, '\n' breaks lines
  float size = 1.0f;  // line height in metres, times the object's scale
  Color color = Color::white();
  Color outlineColor = Color(0.1f, 0.1f, 0.15f, 1.0f);
  float outline = 0.12f;  // fraction of the line height, 0 for none
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool billboard = true;
  bool onTop = false;  // drawn over everything else

  /// Size of the text block in metres, as drawn.
  Vector2 Measure() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <typename T>
  friend class ComponentRegistry;
  int32_t registryIndex_ = -1;
};

}  // namespace sw
