/*
 * Runs a bar back and forth along the line between two waypoints. Start freezes that line as an
 * origin, a unit axis and a length, and Update works in distance along it, which Along measures
 * from the left waypoint. Moving a waypoint after Start therefore has no effect on the slide.
 */
#include "game/obstacles/moving_barrier_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/obstacles/random_direction.h"

void MovingBarrierObstacle::Start() {
  if (randomDirection) direction_ = obstacles::RandomDirection();
  const sw::Vector3 here = transform()->position();
  leftPosition_ = leftWaypoint ? leftWaypoint->position() : here;
  rightPosition_ = rightWaypoint ? rightWaypoint->position() : here;
  const sw::Vector3 span = rightPosition_ - leftPosition_;
  length_ = span.magnitude();
  // Waypoints in one spot give no direction to divide out, so the default z axis stays.
  if (length_ > 1e-5f) axis_ = span / length_;
  const float at =
      randomFirstPosition ? sw::Random::Get().Range(0.0f, length_) : std::clamp(Along(here), 0.0f, length_);
  // Shifting by the difference keeps the bar's offset from the line: placed at 7 on a slide of 6,
  // it moves back by 1.
  transform()->SetPosition(here + axis_ * (at - Along(here)));
}

float MovingBarrierObstacle::Along(sw::Vector3 position) const {
  return sw::Vector3::Dot(position - leftPosition_, axis_);
}

void MovingBarrierObstacle::Update() {
  const sw::Vector3 here = transform()->position();
  const float now = Along(here);
  float next = now + speed * static_cast<float>(direction_) * sw::Time::deltaTime();
  const sw::Vector3* end = nullptr;
  if (next >= length_) {
    next = length_;
    direction_ = -1;
    end = &rightPosition_;
  } else if (next <= 0.0f) {
    next = 0.0f;
    direction_ = 1;
    end = &leftPosition_;
  }
  sw::Vector3 position = here + axis_ * (next - now);
  if (end) {
    // At a turn the bar stands exactly on the waypoint's coordinate along
    // the slide, with no rounding left over.
    if (std::abs(axis_.x) > 0.9999f) position.x = end->x;
    if (std::abs(axis_.y) > 0.9999f) position.y = end->y;
    if (std::abs(axis_.z) > 0.9999f) position.z = end->z;
  }
  transform()->SetPosition(position);
}
