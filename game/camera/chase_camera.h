// A camera that rides behind and above the player's crowd, turning with the
// road. It follows whatever ball the player manager holds, smoothly.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

class ChaseCamera : public sw::Component {
 public:
  float distanceBehind = 11.0f;  // metres behind the ball
  float height = 9.0f;           // metres above the road
  float lookAhead = 6.0f;        // metres ahead of the ball the camera aims at
  float followSharpness = 6.0f;  // 1/s: how fast it catches up (higher is stiffer)

  /// Jumps to the resting place behind the current ball (after a respawn).
  void SnapToPlayer();

 protected:
  void Start() override { SnapToPlayer(); }
  void LateUpdate() override;

 private:
  bool Target(sw::Vector3& eye, sw::Vector3& lookAt) const;
  sw::Vector3 lookAt_;
};
