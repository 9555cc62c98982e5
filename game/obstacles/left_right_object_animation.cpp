/*
 * Slides a target along its local z between two marker points. Start may draw a random heading and
 * a random place between the points; Update then steps the target each frame and flips the shared
 * direction at either end.
 */
#include "game/obstacles/left_right_object_animation.h"

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/obstacles/random_direction.h"

void LeftRightObjectAnimation::Start() {
  if (randomDirection) direction_ = obstacles::RandomDirection();
  sw::Transform* target = targetObject.Get();
  if (!randomStartPosition || !target || !leftPoint || !rightPoint) return;
  sw::Vector3 local = target->localPosition();
  local.z = sw::Random::Get().Range(leftPoint->localPosition().z, rightPoint->localPosition().z);
  target->SetLocalPosition(local);
}

void LeftRightObjectAnimation::Update() {
  sw::Transform* target = targetObject.Get();
  if (!target || !leftPoint || !rightPoint) return;
  sw::Vector3 local = target->localPosition();
  float z = local.z + speed * static_cast<float>(direction_) * sw::Time::deltaTime();
  const float right = rightPoint->localPosition().z, left = leftPoint->localPosition().z;
  // Overshoot is dropped: with right at 3, a step to 3.2 lands on 3 and heads back next frame.
  if (z >= right) {
    z = right;
    direction_ = -1;
  } else if (z <= left) {
    z = left;
    direction_ = 1;
  }
  local.z = z;
  target->SetLocalPosition(local);
}
