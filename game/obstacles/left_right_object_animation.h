// LeftRightObjectAnimation: slides a target object to and fro between two
// points, in the target's local coordinates, with the points read every
// frame (so they may move themselves). Only the local z changes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class LeftRightObjectAnimation : public sw::Component {
 public:
  // ---- template fields ----
  sw::Ref<sw::Transform> leftPoint;
  sw::Ref<sw::Transform> rightPoint;
  sw::Ref<sw::Transform> targetObject;
  float speed = 1.0f;  // local units per second
  bool randomStartPosition = true;
  bool randomDirection = true;

  int Direction() const { return direction_; }
  void SetDirection(int direction) { direction_ = direction < 0 ? -1 : 1; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int direction_ = 1;
};
