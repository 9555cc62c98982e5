// CoinPickup: coins on the road. Collecting one announces it (the HUD flies
// coin images from it to the counter), pays the wallet, buzzes and sounds.
#pragma once

#include "game/obstacles/pickup_base.h"

class CoinPickup : public PickupBase {
 public:
  // ---- template fields ----
  int ammount = 1;  // coins given, before the wallet's income boost

  int Ammount() const { return ammount; }
  void DoAction(PlayerBall* ball) override;
};
