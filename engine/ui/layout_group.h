// LayoutGroup: stacks the active children of its object in a row or a
// column (leaderboard rows, shop tiles, level cells), so screens need not
// place each one by hand. Children keep their own size along the stack;
// with controlChildSize they also take the group's inner size across it.
// The UI system applies every group once per frame before pointer routing
// and drawing; RectTransform::ForceUpdateRectTransforms applies them at once.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace sw {

class GameObject;

class LayoutGroup final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::kLayoutGroup;
  using KindClass = LayoutGroup;

  enum class Direction { Horizontal, Vertical };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Direction direction = Direction::Vertical;
  float spacing = 0;  // canvas units between neighbours
  Padding padding;
  /// Where the children sit in the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
  Vector2 childAlignment{0.5f, 1.0f};
  /// Children take the inner width (vertical groups) or height (horizontal ones).
  bool controlChildSize = false;

  /// Places the children now. Their anchors are pinned to the group's
  /// bottom-left corner; pivots and sizes are kept.
  void Apply();
  /// Applies every enabled group in the active subtree of `root`, parents first.
  static void ApplySubtree(GameObject& root);
};

}  // namespace sw
