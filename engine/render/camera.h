// Camera: a perspective view from its object's transform (looking along +z).
// Screen coordinates are pixels with the origin at the bottom left, as the
// input reports them; a screen point's z is the distance in front of the
// camera in world units.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/render/post_material.h"

namespace sw {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;   // vertical, degrees
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000.0f;
  Color backgroundColor = Color::FromHex(0x5EC8FF);
  /// The sky fades from the fog colour at the horizon up to the background
  /// colour overhead (false: from the bottom of the screen to its top).
  bool horizonSky = false;
  int depth = 0;  // the highest-depth enabled camera draws when none is tagged main
  /// Keep the scene's depth as a texture for the post material to read.
  bool depthTextureMode = false;
  /// The picture goes to the screen through this material; null: straight.
  std::shared_ptr<const PostMaterial> postMaterial;

  /// The camera tagged "MainCamera", else the enabled camera with the highest
  /// depth; null when no camera is enabled.
  static Camera* main();

  /// Width over height of the screen.
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// `screen.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// Ray from the near plane through a screen pixel.
  Ray ScreenPointToRay(Vector2 screen) const;
  /// Viewport space: 0..1 across the screen, z as for screen points.
  Vector3 WorldToViewportPoint(Vector3 world) const;

  /// The camera's projection taken once, for projecting many points (a
  /// whole crowd) with the same arithmetic as the calls above.
  struct Projector {
    Matrix4x4 toClip;
    Vector3 eye;
    Vector3 forward;
    Vector3 ToViewport(Vector3 world) const {
      Vector3 ndc = toClip.MultiplyPoint(world);
      return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, Vector3::Dot(world - eye, forward)};
    }
  };
  Projector MakeProjector() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <typename T>
  friend class ComponentRegistry;
  int32_t registryIndex_ = -1;
};

}  // namespace sw
