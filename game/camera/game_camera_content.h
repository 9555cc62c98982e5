// Templates of the game camera and of the camera scene manager, as
// data-driven builders:
//
//   GameCamera (Camera, GameCameraController)   tagged MainCamera
//   ├ SuccessCameraVFX                           sparkles in front of the view (game/effects)
//   └ ConfettiCameraVFX                          confetti cannons, then rain (game/effects)
//
// The offsets frame the whole road at the crowd: a portrait screen is narrow,
// so the camera stands far enough back that the road with both kerbs fits
// across it where the crowd runs, which keeps a crowd of any size and its
// count label in view at either kerb. The crowd sits in the lower third and
// the road runs up the screen.
#pragma once

#include "engine/math/vector.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

inline constexpr const char* kGameCameraTemplateName = "GameCamera";
inline constexpr const char* kGameSceneCameraManagerName = "GameSceneCameraManager";

struct GameCameraTemplateSettings {
  /// Behind the ball (against its run), above it, to its side; metres.
  sw::Vector3 startOffset{15.0f, 19.0f, 0.0f};
  float pitch = 38.0f;         // degrees down from the horizon
  float yaw = 270.0f;          // looks down the road (world -x) while the ball's yaw is 0
  float fieldOfView = 60.0f;   // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 400.0f;
};

/// The camera, unparented unless `parent` is given, placed where it looks
/// along the road; RefreshData places it behind the ball.
sw::GameObject* BuildGameCamera(sw::Transform* parent, const GameCameraTemplateSettings& settings = {});

/// Registers kGameCameraTemplateName and kGameSceneCameraManagerName
/// (replacing earlier registrations of the same names).
void RegisterGameCameraContent(const GameCameraTemplateSettings& settings = {});

}  // namespace content
