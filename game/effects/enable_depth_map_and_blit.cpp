#include "game/effects/enable_depth_map_and_blit.h"

void EnableDepthMapAndBlit::Start() {
  if (sw::Camera* cam = sw::Camera::main()) cam->depthTextureMode = true;
}

void EnableDepthMapAndBlit::LateUpdate() {
  sw::Camera* cam = sw::Camera::main();
  if (!cam) return;
  // Another camera became the main one: the old one goes back to drawing straight.
  if (sw::Camera* old = handedTo_.Get(); old && old != cam && old->postMaterial == handed_) old->postMaterial = nullptr;
  cam->postMaterial = mat;
  handed_ = mat;
  handedTo_ = cam;
}

void EnableDepthMapAndBlit::OnDisable() {
  sw::Camera* cam = handedTo_.Get();  // null when the camera is gone
  if (cam && cam->postMaterial == handed_) cam->postMaterial = nullptr;
  handed_ = nullptr;
  handedTo_.Reset();
}
