// The count above the crowd: follows the player ball's count event. Where it
// stands and how it looks is up to the template's hierarchy.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/text_label.h"

class PlayerBall;

class FloatingLabel : public sw::Component {
 public:
  sw::Ref<sw::TextLabel> unitsAmmount;  // the text drawn above the crowd

  sw::TextLabel* UnitsAmmount() const { return unitsAmmount.Get(); }

  /// Shows the ball's count now and on every change (plain decimal digits).
  void Init(PlayerBall* ball);

 private:
  void Show(int ammount);

  sw::ScopedConnection countChanged_;  // goes with the label, which goes with the player
};
