// TriggerBasedObjectAnimation: sets a trigger on the animator of its own
// object again and again, after a random wait each time (a hammer that
// swings now and then, a trap that snaps). The first trigger also comes
// after a wait. It stops for good when the object is destroyed or switched off.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace sw {
class Animator;
}

class TriggerBasedObjectAnimation : public sw::Component {
 public:
  // ---- template fields ----
  std::string doMoveTriggerName = "DoMove";
  float minDelay = 1.0f;  // seconds
  float maxDelay = 3.0f;

  sw::Animator* CurrentAnimator() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static sw::Routine TriggerLoop(sw::Ref<TriggerBasedObjectAnimation> self);

  sw::Ref<sw::Animator> currentAnimator_;
  sw::Routine loop_;
};
