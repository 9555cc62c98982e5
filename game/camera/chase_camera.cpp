/*
 * Works out a resting eye point and aim point from the current ball, then moves the camera there
 * at once or by easing. Target() supplies both points to SnapToPlayer() and LateUpdate(), and when
 * there is no ball the camera stays where it is. The eased aim point is kept between frames, so a
 * snap has to set it along with the position.
 */
#include "game/camera/chase_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/crowd/player_ball.h"
#include "game/player/player_manager.h"

bool ChaseCamera::Target(sw::Vector3& eye, sw::Vector3& lookAt) const {
  PlayerManager* players = PlayerManager::Instance();
  PlayerBall* ball = players ? players->CurrentPlayer() : nullptr;
  if (!ball) return false;
  // The ball runs along -ForwardDirection; its crowd rides the side rig.
  sw::Vector3 travel = -ball->ForwardDirection();
  travel.y = 0;
  travel = travel.normalized();
  sw::Vector3 centre = ball->LeftRightRig() ? ball->LeftRightRig()->position() : ball->transform()->position();
  // Follow the road's middle more than the crowd's side offset, so steering reads as motion.
  sw::Vector3 middle = ball->transform()->position();
  sw::Vector3 focus = sw::Vector3::Lerp(middle, centre, 0.35f);
  eye = focus - travel * distanceBehind + sw::Vector3::up() * height;
  lookAt = focus + travel * lookAhead;
  return true;
}

void ChaseCamera::SnapToPlayer() {
  sw::Vector3 eye, lookAt;
  if (!Target(eye, lookAt)) return;
  transform()->SetPosition(eye);
  lookAt_ = lookAt;
  transform()->LookAt(lookAt_);
}

void ChaseCamera::LateUpdate() {
  sw::Vector3 eye, lookAt;
  if (!Target(eye, lookAt)) return;
  // Exponential easing keeps the catch-up rate independent of frame rate: at sharpness 6 and a 0.1
  // s frame, t is about 0.45.
  float t = 1.0f - std::exp(-followSharpness * sw::Time::deltaTime());
  transform()->SetPosition(sw::Vector3::Lerp(transform()->position(), eye, t));
  lookAt_ = sw::Vector3::Lerp(lookAt_, lookAt, t);
  transform()->LookAt(lookAt_);
}
