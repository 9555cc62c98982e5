// CanvasGroup: opacity and interactivity for a whole subtree. Nested groups
// multiply their opacities and AND their flags. A group that is not
// interactable still catches the pointer (nothing below it gets the press)
// but delivers no events into its subtree; one that does not block raycasts
// lets the pointer through to whatever lies under it. A disabled group
// component has no effect.
#pragma once

#include <algorithm>

#include "engine/core/component.h"

namespace sw {

class CanvasGroup final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::kCanvasGroup;
  using KindClass = CanvasGroup;

  /// 0..1 (tweened by DOFade).
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace sw
