/*
 * Builds the main camera object from its template settings and registers it, along with the camera
 * scene manager, under template names. The camera object carries the lens, the scene lighting, the
 * controller with its two effects, and a private component that watches the controller and logs
 * changes of its state.
 */
#include "game/camera/game_camera_content.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/scene_light.h"
#include "game/camera/game_camera_controller.h"
#include "game/camera/game_scene_camera_manager.h"
#include "game/effects/effects_content.h"

namespace content {

namespace {

// Names the moments the camera frames, one log line each, so a developer
// (or a script taking pictures of a run) can tell when a fight is in view.
class CameraMomentsLog final : public sw::Component {
 public:
  sw::Ref<GameCameraController> controller;

 protected:
  // Logs only when a state turns from false to true, by comparing with the values kept from the
  // last frame; a fight framed for 100 frames gives one line.
  void LateUpdate() override {
    GameCameraController* c = controller.Get();
    if (!c) return;
    // A slide, or a jump there when the crowd stands still.
    const bool zooming = c->IsZooming() || c->WasZoomed();
    if (zooming && !wasZooming_) sw::Log::Info("[CAMERA] framing the fight ahead");
    // Zooming is ruled out first, so a camera that stops following in order to frame a fight is
    // not reported as holding still.
    const bool stopped = !c->IsFollowObject() && !zooming;
    if (stopped && !wasStopped_) sw::Log::Info("[CAMERA] holding still over the finale");
    wasZooming_ = zooming;
    wasStopped_ = stopped;
  }

 private:
  bool wasZooming_ = false;
  bool wasStopped_ = false;
};

}  // namespace

sw::GameObject* BuildGameCamera(sw::Transform* parent, const GameCameraTemplateSettings& settings) {
  sw::GameObject* go = sw::GameObject::Create("Main Camera", parent);
  go->SetTag("MainCamera");
  go->transform()->SetPositionAndRotation(settings.startOffset,
                                          sw::Quaternion::Euler(settings.pitch, settings.yaw, 0.0f));
  auto* lens = go->AddComponent<sw::Camera>();
  lens->fieldOfView = settings.fieldOfView;
  lens->nearClipPlane = settings.nearClipPlane;
  lens->farClipPlane = settings.farClipPlane;
  lens->backgroundColor = settings.skyColor;
  lens->horizonSky = true;
  go->AddComponent<sw::SceneLight>()->lighting = settings.lighting;

  auto* controller = go->AddComponent<GameCameraController>();
  controller->typeOfCamera = ROAD;
  controller->startOffset = settings.startOffset;
  // Both effects are built under the camera's transform, so they move with the view.
  controller->successVfx = BuildSuccessCameraVFX(go->transform());
  controller->confettiVfx = BuildConfettiCameraVFX(go->transform());
  go->AddComponent<CameraMomentsLog>()->controller = controller;
  return go;
}

void RegisterGameCameraContent(const GameCameraTemplateSettings& settings) {
  // The settings are captured by value, since the template may be built after the caller's
  // reference has gone.
  sw::Templates::Register(kGameCameraTemplateName,
                          [settings](sw::Transform* parent) { return BuildGameCamera(parent, settings); });
  sw::Templates::Register(kGameSceneCameraManagerName, [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(kGameSceneCameraManagerName, parent);
    go->AddComponent<GameSceneCameraManager>();
    return go;
  });
}

}  // namespace content
