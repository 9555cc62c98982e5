// CoinCounter: the player's coins in the corner of the game screen, kept
// current from the wallet. Coin pickups fly to it (the coin displayer sits on
// its icon) and it swells as they land.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sw {
class Text;
}

class CoinCounter : public sw::Component {
 public:
  sw::Ref<sw::Text> coinsText;  // set on the template

 protected:
  void Update() override;

 private:
  void Show(int coins);

  int shown_ = -1;
};
