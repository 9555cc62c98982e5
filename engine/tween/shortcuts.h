// Shortcuts: tweens of the usual properties, with the animated object as
// their target (Tweens::Kill(transform) stops them; destroying it stops them).
//
//   DOScale(transform, 1.1f, 0.1f).SetLoops(2, LoopType::Yoyo);
//   DOLocalMove(transform, home, 0.3f).SetEase(Ease::OutBack).OnComplete(fn);
//
// DOColor, DOFade and DOAnchorPos work on any type with the matching
// accessors (an image's color()/SetColor(Color), a canvas group's
// alpha()/SetAlpha(float), a rectangle's anchoredPosition()/
// SetAnchoredPosition(Vector2)). For other values use Tween::To.
#pragma once

#include <type_traits>

#include "engine/math/quaternion.h"
#include "engine/tween/tween.h"

namespace sw {

Tween DOMove(Transform* transform, Vector3 worldEnd, float duration);
Tween DOLocalMove(Transform* transform, Vector3 localEnd, float duration);
Tween DOScale(Transform* transform, Vector3 localScaleEnd, float duration);
Tween DOScale(Transform* transform, float uniformEnd, float duration);
/// Spherical interpolation; overshooting curves are clamped at the ends.
Tween DORotate(Transform* transform, Quaternion worldEnd, float duration);
Tween DOLocalRotate(Transform* transform, Quaternion localEnd, float duration);

template <typename T>
concept HasColor = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <typename T>
concept HasAlpha = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};
template <typename T>
concept HasAnchoredPosition = requires(T& t, Vector2 p) {
  { t.anchoredPosition() } -> std::convertible_to<Vector2>;
  t.SetAnchoredPosition(p);
};

namespace tween_detail {
// The kill key of a shortcut: the object itself when it is one.
template <typename T>
const Object* TargetOf(T* target) {
  if constexpr (std::is_base_of_v<Object, T>)
    return target;
  else
    return nullptr;
}
}  // namespace tween_detail

template <HasColor T>
Tween DOColor(T* target, Color end, float duration) {
  if (!target) return Tween();
  return Tween::To(
      tween_detail::TargetOf(target), [target] { return Color(target->color()); },
      [target](Color c) { target->SetColor(c); }, end, duration);
}

/// Opacity: alpha() when the type has it, else the alpha of its colour.
template <typename T>
requires HasAlpha<T> || HasColor<T> Tween DOFade(T* target, float end, float duration) {
  if (!target) return Tween();
  if constexpr (HasAlpha<T>) {
    return Tween::To(
        tween_detail::TargetOf(target), [target] { return static_cast<float>(target->alpha()); },
        [target](float a) { target->SetAlpha(a); }, end, duration);
  } else {
    return Tween::To(
        tween_detail::TargetOf(target), [target] { return Color(target->color()).a; },
        [target](float a) { target->SetColor(Color(target->color()).WithAlpha(a)); }, end, duration);
  }
}

template <HasAnchoredPosition T>
Tween DOAnchorPos(T* target, Vector2 end, float duration) {
  if (!target) return Tween();
  return Tween::To(
      tween_detail::TargetOf(target), [target] { return Vector2(target->anchoredPosition()); },
      [target](Vector2 p) { target->SetAnchoredPosition(p); }, end, duration);
}

/// Horizontal anchored position only; y is left to others.
template <HasAnchoredPosition T>
Tween DOAnchorPosX(T* target, float endX, float duration) {
  if (!target) return Tween();
  return Tween::To(
      tween_detail::TargetOf(target), [target] { return Vector2(target->anchoredPosition()).x; },
      [target](float x) {
        Vector2 p = target->anchoredPosition();
        p.x = x;
        target->SetAnchoredPosition(p);
      },
      endX, duration);
}

}  // namespace sw
