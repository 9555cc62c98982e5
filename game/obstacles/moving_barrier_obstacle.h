// MovingBarrierObstacle: a bar that slides to and fro across the road between
// two waypoints at a constant speed, turning exactly at each end.
//
// The slide runs along the line between the two waypoints as they stood at the
// first frame: across the road whichever way the road runs (on an unturned
// road that is world z, the left waypoint having the smaller z). Only that
// coordinate changes; the bar keeps its height and its place along the road.
#pragma once

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/obstacles/player_trigger.h"

class MovingBarrierObstacle : public ObstacleBase {
 public:
  // ---- template fields ----
  sw::Ref<sw::Transform> leftWaypoint;
  sw::Ref<sw::Transform> rightWaypoint;
  float speed = 2.0f;               // world units per second
  bool randomFirstPosition = true;  // false: starts where it was placed (kept within the waypoints)
  bool randomDirection = true;

  sw::Vector3 LeftPositon() const { return leftPosition_; }
  sw::Vector3 RightPosition() const { return rightPosition_; }
  int Direction() const { return direction_; }
  void SetDirection(int direction) { direction_ = direction < 0 ? -1 : 1; }

 protected:
  void Start() override;
  void Update() override;

 private:
  /// Where `position` lies along the slide, 0 at the left waypoint.
  float Along(sw::Vector3 position) const;

  sw::Vector3 leftPosition_;
  sw::Vector3 rightPosition_;
  sw::Vector3 axis_{0.0f, 0.0f, 1.0f};  // unit, from the left waypoint to the right one
  float length_ = 0.0f;
  int direction_ = 1;
};
