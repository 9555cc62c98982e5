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
// count label in view at either kerb. The crowd sits in the lower third, the
// next row of gates in the middle, and the pitch leaves a strip of sky over
// the far end of the road, where the fog melts the ground into the horizon.
//
// The camera also carries the scene's light (a SceneLight): sun, sky and
// ground ambient and the fog, whose colour is the sky's at the horizon.
#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/draw_list.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

inline constexpr const char* kGameCameraTemplateName = "GameCamera";
inline constexpr const char* kGameSceneCameraManagerName = "GameSceneCameraManager";

struct GameCameraTemplateSettings {
  /// Behind the ball (against its run), above it, to its side; metres.
  sw::Vector3 startOffset{16.0f, 14.5f, 0.0f};
  float pitch = 29.5f;        // degrees down from the horizon
  float yaw = 270.0f;         // looks down the road (world -x) while the ball's yaw is 0
  float fieldOfView = 65.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 400.0f;
  sw::Color skyColor = sw::Color::FromHex(0x3C9CF0);  // overhead; the horizon takes the fog colour
  sw::LightingData lighting = DefaultLighting();

  static sw::LightingData DefaultLighting() {
    sw::LightingData l;
    l.sunDirection = sw::Vector3(-0.4f, -1.0f, 0.5f).normalized();  // from behind the camera, a little to the left
    l.sunColor = sw::Color(1.0f, 0.95f, 0.84f);
    l.sunIntensity = 0.52f;
    l.skyColor = sw::Color(0.60f, 0.66f, 0.78f);
    l.groundColor = sw::Color(0.44f, 0.44f, 0.36f);
    l.fogColor = sw::Color::FromHex(0xCDEBFB);
    l.fogStart = 55.0f;
    l.fogEnd = 190.0f;
    return l;
  }
};

/// The camera, unparented unless `parent` is given, placed where it looks
/// along the road; RefreshData places it behind the ball.
sw::GameObject* BuildGameCamera(sw::Transform* parent, const GameCameraTemplateSettings& settings = {});

/// Registers kGameCameraTemplateName and kGameSceneCameraManagerName
/// (replacing earlier registrations of the same names).
void RegisterGameCameraContent(const GameCameraTemplateSettings& settings = {});

}  // namespace content
