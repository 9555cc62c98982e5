// The win screen's look: the reward in coins (always the boosted reward at
// the slider's current multiplier), the plain reward button that appears
// only after a delay, and the leaderboard with the player's total score.
#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/text.h"
#include "game/rewards/leaderboard_displayer.h"
#include "game/screens/boost_slider.h"
#include "game/ui/pop_up_screen.h"

class WinBoostPopUpModel;

class WinBoostPopUpView : public PopUpView {
 public:
  // Template data.
  sw::Ref<BoostSlider> slider;
  sw::Ref<sw::GameObject> normalButton;  // the plain reward button's object
  sw::Ref<sw::Text> coinsAmmountText;
  float delayNormalButtonS = 8.0f;  // the plain button is hidden this long from the first visible frame
  sw::Ref<LeaderboardDisplayer> leaderboard;

  sw::Ref<WinBoostPopUpModel> CurrentModel;  // cached in Initialize

  BoostSlider* Slider() const { return slider.Get(); }
  sw::GameObject* NormalButton() const { return normalButton.Get(); }
  sw::Text* CoinsAmmountText() const { return coinsAmmountText.Get(); }
  float DelayNormalButtonS() const { return delayNormalButtonS; }
  LeaderboardDisplayer* Leaderboard() const { return leaderboard.Get(); }

  /// Caches the model, shows the boosted reward and fills the leaderboard.
  void Initialize() override;
  void AttachEvents() override;
  void DettachEvents() override;
  /// Shows the boosted reward again (recomputed; `value` is not used).
  void OnMultiplierChangedHandler(int value);
  /// Hides the plain button and shows it again after delayNormalButtonS.
  void CustomStart() override;

 private:
  void ShowReward();
  sw::Routine _WaitAndEnable(sw::Ref<sw::GameObject> target, float delayS);

  sw::ScopedConnection multiplierChanged_;
};
