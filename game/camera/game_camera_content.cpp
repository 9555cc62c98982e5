#include "game/camera/game_camera_content.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "game/effects/effects_content.h"
#include "game/camera/game_camera_controller.h"
#include "game/camera/game_scene_camera_manager.h"

namespace content {

sw::GameObject* BuildGameCamera(sw::Transform* parent, const GameCameraTemplateSettings& settings) {
  sw::GameObject* go = sw::GameObject::Create("Main Camera", parent);
  go->SetTag("MainCamera");
  go->transform()->SetPositionAndRotation(
      settings.startOffset, sw::Quaternion::Euler(settings.pitch, settings.yaw, 0.0f));
  auto* lens = go->AddComponent<sw::Camera>();
  lens->fieldOfView = settings.fieldOfView;
  lens->nearClipPlane = settings.nearClipPlane;
  lens->farClipPlane = settings.farClipPlane;

  auto* controller = go->AddComponent<GameCameraController>();
  controller->typeOfCamera = ROAD;
  controller->startOffset = settings.startOffset;
  controller->successVfx = BuildSuccessCameraVFX(go->transform());
  controller->confettiVfx = BuildConfettiCameraVFX(go->transform());
  return go;
}

void RegisterGameCameraContent(const GameCameraTemplateSettings& settings) {
  sw::Templates::Register(kGameCameraTemplateName,
                          [settings](sw::Transform* parent) { return BuildGameCamera(parent, settings); });
  sw::Templates::Register(kGameSceneCameraManagerName, [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(kGameSceneCameraManagerName, parent);
    go->AddComponent<GameSceneCameraManager>();
    return go;
  });
}

}  // namespace content
