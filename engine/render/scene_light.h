// SceneLight: the sun, ambient and fog a scene brings with it. While one is
// enabled the render system draws with its values instead of its own, so a
// scene's look lives in the scene and goes when the scene is unloaded. A
// scene carries one; with several enabled, one of them is used.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace sw {

class SceneLight final : public Component {
 public:
  LightingData lighting;

  /// The enabled scene light drawn with, or null.
  static const SceneLight* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <typename T>
  friend class ComponentRegistry;
  int32_t registryIndex_ = -1;
};

}  // namespace sw
