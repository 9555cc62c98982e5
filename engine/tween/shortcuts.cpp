/*
 * Packs each end value into four floats and passes it to CreateProperty with a tag that says which
 * transform property to drive. The transform is not read here, as the start value is taken when
 * the tween starts. A null transform gives an empty handle, on which chained settings do nothing.
 */
#include "engine/tween/shortcuts.h"

#include "engine/core/transform.h"

namespace sw {

using tween_detail::Property;
using tween_detail::Values;

namespace {
// The fourth float is padding: CreateProperty uses three dimensions for positions and scales.
Values Of(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
// Rotations use all four floats, in x, y, z, w order; code that reads them back must keep that
// order.
Values Of(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace

Tween DOMove(Transform* transform, Vector3 worldEnd, float duration) {
  return Tween(tween_detail::CreateProperty(Property::Position, transform, Of(worldEnd), duration));
}

Tween DOLocalMove(Transform* transform, Vector3 localEnd, float duration) {
  return Tween(tween_detail::CreateProperty(Property::LocalPosition, transform, Of(localEnd), duration));
}

Tween DOScale(Transform* transform, Vector3 localScaleEnd, float duration) {
  return Tween(tween_detail::CreateProperty(Property::LocalScale, transform, Of(localScaleEnd), duration));
}

Tween DOScale(Transform* transform, float uniformEnd, float duration) {
  // All three axes end at the same value, so a scale of (1, 2, 1) with uniformEnd 1.5 ends at
  // (1.5, 1.5, 1.5).
  return DOScale(transform, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}

Tween DORotate(Transform* transform, Quaternion worldEnd, float duration) {
  return Tween(tween_detail::CreateProperty(Property::Rotation, transform, Of(worldEnd), duration));
}

Tween DOLocalRotate(Transform* transform, Quaternion localEnd, float duration) {
  return Tween(tween_detail::CreateProperty(Property::LocalRotation, transform, Of(localEnd), duration));
}

}  // namespace sw
