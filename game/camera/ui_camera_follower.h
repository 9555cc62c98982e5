// Keeps a world-space label or panel turned the way the main camera looks,
// so flat text made to be read from its -z side stays readable as the
// camera turns (labels drawn as billboards need no follower).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

class UICameraFollower : public sw::Component {
 public:
  /// The main camera, taken at creation (and again whenever it is missing).
  sw::Camera* CachedCamera() const { return cachedCamera_.Get(); }

 protected:
  void Awake() override { cachedCamera_ = sw::Camera::main(); }
  /// After every update of the frame: face the way the camera faces, with its up.
  void LateUpdate() override;

 private:
  sw::Ref<sw::Camera> cachedCamera_;
};
