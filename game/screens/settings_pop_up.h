// The settings popup, opened from the start screen: sound and vibration
// switches, a full game reset (after a confirmation) and a close button.
// It stays open through a reset.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_buttons.h"

class SettingsPopUpModel : public PopUpModel {
 public:
  /// Every saveable manager back to its defaults, the progress files deleted.
  void ResetGame();
  void SetSoundOn(bool isOn);
  void SetVibrationOn(bool isOn);
  static bool IsSoundOn();
  static bool IsVibrationOn();
};

class SettingsPopUpView : public PopUpView {
 public:
  // Template data.
  sw::Ref<UISwitch> soundSwitch;
  sw::Ref<UISwitch> vibrationSwitch;

  UISwitch* SoundSwitch() const { return soundSwitch.Get(); }
  UISwitch* VibrationSwitch() const { return vibrationSwitch.Get(); }

  /// The switches show the audio and haptics state of the moment.
  void Initialize() override;
  void AttachEvents() override;
  void DettachEvents() override;

 private:
  void ShowStates(bool atOnce);
  sw::ScopedConnection sound_;
  sw::ScopedConnection vibration_;
};

class SettingsPopUpController : public PopUpController, public ISettingsPopUp {
 public:
  /// The dialog that asks before a reset (template data); unset: no question.
  sw::Template confirmResetPopUp;
  const sw::Template& ConfirmResetPopUp() const { return confirmResetPopUp; }

  /// The reset button: asks in the confirmation dialog, whose accept resets.
  void OnResetRequested();
  /// Resets the game; the popup stays open.
  void OnResetButtonClick();
  /// The privacy button: nothing to show in this build.
  void OnGdprShow() {}
};
