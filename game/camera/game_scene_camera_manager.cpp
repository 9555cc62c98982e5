/*
 * Refreshes the scene's first active game camera once content has loaded; that refresh calls back
 * into RegisterCamera, which files the camera by type.
 */
#include "game/camera/game_scene_camera_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/listed.h"
#include "engine/core/log.h"
#include "game/camera/game_camera_controller.h"

void GameSceneCameraManager::LoadContent() {
  ManagerSingletonBase::LoadContent();
  GameCameraController* camera = sw::Listed<GameCameraController>::FirstActive();
  if (!camera) {
    sw::Log::Warning("GameSceneCameraManager: the scene has no game camera to refresh");
    return;
  }
  camera->RefreshData();
}

// A later call for the same type replaces the earlier camera; the other slots keep theirs.
void GameSceneCameraManager::RegisterCamera(sw::Camera* cam, CameraType type) {
  switch (type) {
    case ROAD:
      roadCamera_ = cam;
      break;
    case JUMP_VIEW:
      jumpViewCamera_ = cam;
      break;
    case TERRAIN:
      terrainCamera_ = cam;
      break;
    default:
      break;
  }
}
