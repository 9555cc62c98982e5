// BendTrigger: the trigger volume of a bend template. The first crowd member
// of a player ball that enters it hands the ball to the bend; the ball's own
// colliders do not count. (Road objects report members this way until the
// shared trigger base of the obstacles takes its place on the template.)
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class BendSegment;

class BendTrigger : public sw::Component {
 public:
  sw::Ref<BendSegment> bend;  // set on the template

 protected:
  void OnTriggerEnter(sw::Collider* other) override;
};
