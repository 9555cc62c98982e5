// The camera scene manager: one slot per camera type, filled by the cameras
// themselves, and the game camera refreshed whenever the game scene's
// content is loaded (after the player manager has placed the new ball).
#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/camera/camera_type.h"
#include "game/core/manager_singleton_base.h"

class GameSceneCameraManager : public ManagerSingletonBase<GameSceneCameraManager> {
 public:
  sw::Camera* RoadCamera() const { return roadCamera_.Get(); }
  sw::Camera* JumpViewCamera() const { return jumpViewCamera_.Get(); }
  sw::Camera* TerrainCamera() const { return terrainCamera_.Get(); }

  /// Base version, then RefreshData() on the game camera of the scene.
  void LoadContent() override;
  /// Stores `cam` in the slot of `type`; a value outside CameraType is ignored.
  void RegisterCamera(sw::Camera* cam, CameraType type);

 private:
  sw::Ref<sw::Camera> roadCamera_;
  sw::Ref<sw::Camera> jumpViewCamera_;
  sw::Ref<sw::Camera> terrainCamera_;
};
