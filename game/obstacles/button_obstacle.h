// ButtonObstacle: a push button on the road. Every crowd member that steps on
// it sets its trigger on the animator it drives (the button's press and
// whatever the button works, such as spikes sinking into the road).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/obstacles/player_trigger.h"

namespace sw {
class Animator;
}

class ButtonObstacle : public ObstacleBase {
 public:
  // ---- template fields ----
  sw::Ref<sw::Animator> obstacleAnimator;
  std::string triggerName = "Press";

 protected:
  void OnPlayerTriggerEnter(ZombieGroupObject* ball) override;
};
