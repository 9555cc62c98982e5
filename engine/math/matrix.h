// Column-major 4x4 matrix (m[column][row]) for world transforms and the
// renderer. Built on GLM inside the .cpp; callers see our own type only.
#pragma once

#include "engine/math/quaternion.h"

namespace sw {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  /// Left-handed perspective (camera looks down +z), depth mapped to -1..1.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  Matrix4x4 inverse() const;
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  const float* data() const { return &m[0][0]; }
};

}  // namespace sw
