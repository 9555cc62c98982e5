// The lose screen: shown when a level fails (the crowd was lost, or the
// player gave the level up with the HUD's refresh button). Its one button
// replays the level from the start screen.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_buttons.h"

class LosePopUpModel : public PopUpModel {
 public:
  /// Why the level failed: "fail" or "refresh_level_button".
  std::string SourceName;

  /// The level is rebuilt and the start screen opens: after a loss with
  /// "restart" and the restart flag, after the refresh button with
  /// "refresh_level_button" and no flag.
  void ResetCurrentLvl();
};

class LosePopUpView : public PopUpView {};

class LosePopUpController : public PopUpController, public ILosePopUp {
 public:
  /// The retry button (template data); the automatic player presses it.
  sw::Ref<ButtonBase> retryButton;
  ButtonBase* RetryButton() const { return retryButton.Get(); }

  /// Called by the popup manager on every show, also of a lose screen
  /// already there.
  void Init(const std::string& sourceName) override;
  void RetryCurrentLvl();
};
