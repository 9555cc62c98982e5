// The win screen after a won level: the plain button takes the base reward,
// the boost button the reward times the slider's multiplier for a rewarded
// ad. Either way the coins are paid first, then the next level is loaded,
// then the start screen is requested, and only then does this screen close.
// Without an ad to show, a toast says so and the screen stays, both buttons
// still working. The two operations are bound to the buttons by the
// screen's template.
#pragma once

#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"

class WinBoostPopUpController : public PopUpController, public IWinUIPopUp {
 public:
  void OnNormalButtonClick();
  /// The boosted reward is fixed now, at the press: the slider moving on
  /// while the ad plays does not change what the ad pays.
  void OnBoostButtonClick();
  ButtonBase* BoostButton() const override;

 private:
  /// Pays `ammount`, loads the next level, requests the start screen, closes.
  void LeaveWithReward(int ammount);
};
