/*
 * Lays out the children of a group in two passes: the first pins anchors and adds up sizes, the
 * second moves a cursor past the same children and sets their positions. Nested groups run after
 * their parent, because a parent may resize the rectangle they read.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace sw {

void LayoutGroup::Apply() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  const Rect own = self->rect();
  const bool vertical = direction == Direction::Vertical;
  const float innerW = own.width - padding.left - padding.right;
  const float innerH = own.height - padding.top - padding.bottom;

  float total = 0;
  int count = 0;
  for (Transform* child : transform()->children()) {
    RectTransform* rt =
        child->gameObject()->activeSelf() ? child->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    // With both anchors on one point, sizeDelta is the child's actual size, which the sums below
    // rely on.
    rt->SetAnchors({0, 0}, {0, 0});
    Vector2 size = rt->sizeDelta();
    if (controlChildSize) (vertical ? size.x : size.y) = vertical ? innerW : innerH;
    rt->SetSizeDelta(size);
    total += vertical ? size.y : size.x;
    ++count;
  }
  if (count == 0) return;
  // Gaps lie only between children, so three of them add two.
  total += spacing * static_cast<float>(count - 1);

  // The cursor runs top-down in columns, left to right in rows; positions are
  // measured from the group's bottom-left corner (where the anchors are).
  float cursor = vertical ? padding.bottom + innerH - (innerH - total) * (1 - childAlignment.y)
                          : padding.left + (innerW - total) * childAlignment.x;
  // With an inner height of 400, bottom padding 10 and a total of 340, a column starts at 410 for
  // alignment 1 and at 350 for 0, where the last child ends at 10.
  for (Transform* child : transform()->children()) {
    RectTransform* rt =
        child->gameObject()->activeSelf() ? child->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    Vector2 size = rt->sizeDelta(), pivot = rt->pivot();
    Vector2 pos;
    if (vertical) {
      float left = padding.left + (innerW - size.x) * childAlignment.x;
      // Converts the child's edges into the position of its pivot.
      pos = {left + size.x * pivot.x, cursor - size.y * (1 - pivot.y)};
      cursor -= size.y + spacing;
    } else {
      float bottom = padding.bottom + (innerH - size.y) * childAlignment.y;
      pos = {cursor + size.x * pivot.x, bottom + size.y * pivot.y};
      cursor += size.x + spacing;
    }
    rt->SetAnchoredPosition(pos);
  }
}

void LayoutGroup::ApplySubtree(GameObject& root) {
  if (!root.activeInHierarchy()) return;
  for (const auto& c : root.components())
    if (auto* group = dynamic_cast<LayoutGroup*>(c.get()); group && group->enabled() && !c->IsMarkedForDestroy())
      group->Apply();
  for (Transform* child : root.transform()->children()) ApplySubtree(*child->gameObject());
}

}  // namespace sw
