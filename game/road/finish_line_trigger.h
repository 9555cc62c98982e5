// The finish line of the plain end segment: the first crowd member of a
// player ball that crosses it ends the level with the crowd left as the
// score. (The walls and the boss fight take this place on their own end
// segments.)
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class EndSegment;

class FinishLineTrigger : public sw::Component {
 public:
  sw::Ref<EndSegment> end;  // set on the template

 protected:
  void OnTriggerEnter(sw::Collider* other) override;
};
