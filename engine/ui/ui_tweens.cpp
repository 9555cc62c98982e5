/*
 * Wraps UI properties as getter and setter pairs for Tween::To, or forwards to the transform's
 * shortcut; a null component gives an empty tween.
 */
#include "engine/ui/ui_tweens.h"

#include <cmath>

namespace sw {

Tween DOFillAmount(UIImage* image, float end, float duration) {
  if (!image) return Tween();
  return Tween::To(
      image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, end, duration);
}

Tween DOSizeDelta(RectTransform* rect, Vector2 end, float duration) {
  if (!rect) return Tween();
  return Tween::To(
      rect, [rect] { return rect->sizeDelta(); }, [rect](Vector2 v) { rect->SetSizeDelta(v); }, end, duration);
}

Tween DOScale(RectTransform* rect, float end, float duration) {
  if (!rect) return Tween();
  return DOScale(rect->transform(), end, duration);
}

Tween DOVisibleCharacters(Text* text, int end, float duration) {
  if (!text) return Tween();
  // The setter adds 1e-4 before rounding down, so a value of 4.99995 shows 5 characters, not 4.
  return Tween::To(
      text,
      [text] {
        // A negative limit reads as the full character count.
        return static_cast<float>(text->maxVisibleCharacters < 0 ? text->characterCount() : text->maxVisibleCharacters);
      },
      [text](float v) { text->maxVisibleCharacters = static_cast<int>(std::floor(v + 1e-4f)); },
      static_cast<float>(end), duration);
}

}  // namespace sw
