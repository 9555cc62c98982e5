/*
 * Builds the view matrix by inverting the camera's unscaled world transform.
 */
#include "engine/render/draw_list.h"

namespace sw {

Matrix4x4 ViewMatrix(Vector3 position, Quaternion rotation) {
  return Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
}

}  // namespace sw
