// The start screen between levels: its buttons land here (the template binds
// them) and go on to the model; PLAY starts the level and closes the screen.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_buttons.h"

class StartUIPopUpModel;
class StartUIPopUpView;

class StartUIPopUpController : public PopUpController, public IStartUIPopUp {
 public:
  /// PLAY, for whoever presses it by pointer (the automatic player); set by the template.
  sw::Ref<ButtonBase> playButton;
  ButtonBase* PlayButton() const { return playButton.Get(); }

  void Init(const std::string& source, bool wasRestart) override;
  UpgradeOffer StartUnitsUpgrade() const override;
  UpgradeOffer IncomeUpgrade() const override;

  void OnGameStart();
  void BuyLeftUpgrade();
  void BuyRightUpgrade();
  void OnOneRunUnitsBoostClick();
  void OnSkinsButtonClick();
  void OnWheelButtonClick();
  void OnOptionButtonClick();
  void ToggleVibrationState();
  void ToggleAudioState();

  StartUIPopUpModel* StartModel() const;
  StartUIPopUpView* StartView() const;
};
