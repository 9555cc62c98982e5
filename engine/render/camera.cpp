/*
 * Projects world points to the screen and back, and picks the main camera from a registry that
 * cameras join while enabled. Forward projection goes through a Projector holding projection times
 * view; the inverse of the same product turns a pixel into a ray. Nothing is cached, so each call
 * follows the current transform, fields and screen size.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/component_registry.h"
#include "engine/render/draw_list.h"

namespace sw {

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : ComponentRegistry<Camera>::Items()) {
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    // Equal depths keep the earlier item, but removals reorder the registry, so give cameras
    // distinct depths.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

void Camera::OnEnable() { ComponentRegistry<Camera>::Add(this, registryIndex_); }
void Camera::OnDisable() { ComponentRegistry<Camera>::Remove(this, registryIndex_); }

float Camera::aspect() const {
  int w = Screen::width(), h = Screen::height();
  return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const { return ViewMatrix(transform()->position(), transform()->rotation()); }

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Camera::Projector Camera::MakeProjector() const {
  return {projectionMatrix() * worldToCameraMatrix(), transform()->position(), transform()->forward()};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return MakeProjector().ToViewport(world); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
  // Pixels to -1..1: x = 135 on a 540 wide screen gives 0.25 * 2 - 1 = -0.5.
  float x = screen.x / std::max(1, Screen::width()) * 2.0f - 1.0f;
  float y = screen.y / std::max(1, Screen::height()) * 2.0f - 1.0f;
  Vector3 nearPoint = inv.MultiplyPoint({x, y, -1.0f});
  Vector3 farPoint = inv.MultiplyPoint({x, y, 1.0f});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Ray ray = ScreenPointToRay({screen.x, screen.y});
  Vector3 forward = transform()->forward();
  Vector3 camPos = transform()->position();
  // Cosine of the angle between ray and forward: at 0.5, a depth of 10 takes 20 units along the
  // ray.
  float along = Vector3::Dot(ray.direction, forward);
  if (along <= kEpsilon) return camPos;
  // Walk from the camera position, not the near plane, so z is measured
  // from the camera as WorldToScreenPoint reports it.
  return camPos + ray.direction * (screen.z / along);
}

}  // namespace sw
