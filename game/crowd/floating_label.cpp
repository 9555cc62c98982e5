/*
 * Mirrors a player ball's count in a text label: Init subscribes to later changes, then shows the
 * current count through the same Show.
 */
#include "game/crowd/floating_label.h"

#include <string>

#include "engine/render/text_label.h"
#include "game/crowd/player_ball.h"

void FloatingLabel::Init(PlayerBall* ball) {
  if (!ball) return;
  countChanged_ = ball->OnBallsAmmountChanged.Subscribe([this](int ammount) { Show(ammount); });
  Show(ball->BallsAmmount());
}

void FloatingLabel::Show(int ammount) {
  if (sw::TextLabel* text = unitsAmmount.Get()) text->text = std::to_string(ammount);
}
