// BoltPickup: a lightning bolt that gives the crowd more units. Collecting it
// plays the bolt's own death animation, then adds the units with the ball's
// scale punch (the punch plays even when the crowd is already at its maximum).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/obstacles/pickup_base.h"

namespace sw {
class Animator;
}

class BoltPickup : public PickupBase {
 public:
  // ---- template fields ----
  int ammount = 1;  // units given
  sw::Ref<sw::Animator> currentAnimator;
  std::string deathTrigger = "Death";

  int Ammount() const { return ammount; }
  void DoAction(PlayerBall* ball) override;
};
