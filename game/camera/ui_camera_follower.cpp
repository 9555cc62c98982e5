/*
 * Copies the main camera's facing by aiming at a point offset from the object itself, so its place
 * on screen does not matter.
 */
#include "game/camera/ui_camera_follower.h"

#include "engine/core/transform.h"

void UICameraFollower::LateUpdate() {
  if (!cachedCamera_) cachedCamera_ = sw::Camera::main();
  sw::Camera* cam = cachedCamera_.Get();
  if (!cam) return;
  sw::Transform* self = transform();
  const sw::Transform* view = cam->transform();
  self->LookAt(self->position() + view->forward(), view->up());
}
