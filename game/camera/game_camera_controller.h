// The game camera: rides behind and above the player ball at fixed offsets,
// turns with it in bends, and stands still when the crowd stops at the walls.
// Barricades and the boss finale slide it forward along the run axis
// (DoZoomAnimation); after such a slide it holds its run position until the
// crowd has caught up with it. It carries the success and confetti effects
// that the effects manager shows.
//
// Offsets are measured in the ball's frame: x behind the ball along its
// ForwardDirection (which points against the run), y above it, z along its
// SideAxis. The ball itself stays on the road's middle line (the crowd rides
// its side rig), so the camera frames the road, not the crowd's side offset.
//
// Contents: editor fields, run-time state, operations, hooks.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/camera/camera_type.h"
#include "game/effects/camera_effects_host.h"
#include "game/obstacles/fight_camera.h"

class PlayerBall;

class GameCameraController : public sw::Component,
                             public ICameraEffectsHost,
                             public IFightCamera,
                             public sw::Listed<GameCameraController> {
 public:
  // ---- editor fields (template values) ----
  CameraType typeOfCamera = ROAD;       // slot in the camera scene manager
  sw::Vector3 startOffset;              // x behind the ball, y above it, z to its side (metres)
  sw::Ref<sw::GameObject> confettiVfx;  // carried by the camera; hidden at the first frame
  sw::Ref<sw::GameObject> successVfx;   // carried by the camera; hidden at the first frame

  // ---- run-time state ----
  PlayerBall* ObjectToFollow() const;
  float CurrentXDistance() const { return currentXDistance_; }
  float CurrentYDistance() const { return currentYDistance_; }
  float TargetLeftRightDistance() const { return targetLeftRightDistance_; }
  /// The camera's own pitch when it was made, degrees in 0..360.
  float DefaultXRotationAngle() const { return defaultXRotationAngle_; }
  /// The camera's rotation when it was made; its yaw is the yaw at a ball yaw of 0.
  sw::Quaternion StartRotation() const { return startRotation_; }
  bool IsFollowObject() const { return isFollowObject_; }
  /// Slid away by a zoom: holds its run position until the crowd catches up.
  bool WasZoomed() const { return wasZoomed_; }
  /// A zoom slide is still moving the camera.
  bool IsZooming() const { return zoomTween_.IsActive(); }

  sw::GameObject* ConfettiVfx() const override { return confettiVfx.Get(); }
  sw::GameObject* SuccessVfx() const override { return successVfx.Get(); }

  // ---- operations ----
  /// Binds to the player manager's current ball, resets the offsets from
  /// startOffset, places the camera behind the ball at once, follows again and
  /// registers with the camera scene manager. Runs at every content loading
  /// and every new level or replay.
  void RefreshData();
  /// A barricade switches following back on when it is destroyed; the hold
  /// after a zoom still keeps the camera still until the crowd catches up.
  void SetIsFollowObject(bool isFollow) override { isFollowObject_ = isFollow; }
  float FollowDistance() const override { return currentXDistance_; }
  /// Slides the camera along the ball's run axis to the run coordinate of
  /// endTargetPosition, pushed back along ForwardDirection (against the run)
  /// by zoomNormalized times the run distance between the two points, at
  /// `speed` metres per second (at once for a speed of 0 or less) with `ease`; height and
  /// side stay. Following stops until SetIsFollowObject(true) or RefreshData().
  /// Nothing happens without a ball to take the run axis from.
  void DoZoomAnimation(sw::Vector3 startPosition, sw::Vector3 endTargetPosition, float zoomNormalized, float speed,
                       sw::Ease ease = sw::kDefaultEase) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Follow();
  sw::Quaternion TurnedWith(const PlayerBall& ball) const;
  void OnBallStopOnWall(int breakedWalls);
  void StopZoom();

  sw::Ref<PlayerBall> objectToFollow_;
  float currentXDistance_ = 0.0f;
  float currentYDistance_ = 0.0f;
  float targetLeftRightDistance_ = 0.0f;
  float defaultXRotationAngle_ = 0.0f;
  sw::Quaternion startRotation_;
  bool isFollowObject_ = true;
  bool wasZoomed_ = false;
  sw::Tween zoomTween_;
  sw::ScopedConnection lvlUpdate_;
  sw::ScopedConnection ballStopOnWall_;
};
