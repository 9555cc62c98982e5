// A camera component that sends the picture through a full-screen material:
// at its first frame it has the main camera keep its depth as a texture,
// and every frame it hands `mat` to that camera, so the renderer draws the
// scene into textures and copies it to the screen through the material
// (the UI stays on top, untouched). With no material the frame is drawn
// straight, exactly as without the component. Disabled, it takes its
// material back off the camera.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/post_material.h"

class EnableDepthMapAndBlit final : public sw::Component {
 public:
  /// May be empty (nothing is post-processed). Read every frame.
  std::shared_ptr<const sw::PostMaterial> mat;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The material this component last put on the main camera, so disabling
  // takes back its own and not one someone else set since.
  std::shared_ptr<const sw::PostMaterial> handed_;
  sw::Ref<sw::Camera> handedTo_;
};
