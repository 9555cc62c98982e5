// BendSegment: a quarter turn of the road to the left or the right.
//
// While the road is assembled it tells the next segment to start turned by
// 90 degrees. In a run, when the crowd reaches it (BendTrigger on the
// template), it lets the ball run straight on until it is level with the
// pivot, keeping its side position, then swings the ball around the pivot by
// the quarter turn at speedUpFactor times its speed. It turns a ball once.
#pragma once

#include "engine/math/quaternion.h"
#include "game/road/road_segment.h"

class PlayerBall;

enum class RotateDirection { LEFT = 0, RIGHT = 1 };

class BendSegment : public RoadSegment {
 public:
  // ---- template fields ----
  sw::Ref<sw::Transform> rotatePivot;  // centre of the turn
  RotateDirection direction = RotateDirection::RIGHT;
  float speedUpFactor = 2.0f;  // the ball's speed in the turn, times its normal speed

  sw::Transform* RotatePivot() const { return rotatePivot.Get(); }
  RotateDirection Direction() const { return direction; }
  float SpeedUpFactor() const { return speedUpFactor; }
  PlayerBall* CachedPlayer() const;
  bool WasTriggered() const { return wasTriggered_; }

  /// Next joint's world position and the turn as a 0..360 angle: 270 left, 90 right.
  /// The yRotation field is not used by a bend.
  std::pair<sw::Vector3, float> GetNextJoint() const override;
  /// The turn about the vertical axis: -90 degrees left, +90 right.
  sw::Quaternion GetRotate() const;

  /// The ball reached the bend: the first call starts the turn, later ones
  /// only refresh CachedPlayer.
  void OnPlayerTrigger(PlayerBall* player);

 private:
  float TurnDegrees() const { return direction == RotateDirection::LEFT ? -90.0f : 90.0f; }

  sw::Ref<PlayerBall> cachedPlayer_;
  bool wasTriggered_ = false;
};
