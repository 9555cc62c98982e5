// Tweens of UI properties. The general shortcuts already work on UI types:
//   DOFade(canvasGroup, 0, 0.3f)          opacity of a subtree
//   DOFade(image, 0.5f, 0.2f)             alpha of one graphic's colour
//   DOColor(image or text, c, 0.15f)      colour
//   DOAnchorPos(rectTransform, p, 0.4f)   anchored position
//   DOScale(rectTransform->transform(), 1.1f, 0.1f)
// This header adds the ones that need UI knowledge. Each tween's target is
// the animated component, so Tweens::Kill(component) stops it.
#pragma once

#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace sw {

/// Fill amount of an image (progress bars); the image clamps to 0..1.
Tween DOFillAmount(UIImage* image, float end, float duration);
/// Size delta of a rectangle (its size when the anchors are pinned).
Tween DOSizeDelta(RectTransform* rect, Vector2 end, float duration);
/// Uniform scale of a UI element, through its transform (target: the transform).
Tween DOScale(RectTransform* rect, float end, float duration);
/// How many characters a label shows, rising from its current count (a
/// typewriter without a routine); the count is rounded down.
Tween DOVisibleCharacters(Text* text, int end, float duration);

}  // namespace sw
