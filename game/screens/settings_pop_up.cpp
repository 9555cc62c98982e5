/*
 * Connects the settings popup's two switches and its reset button to the audio, haptics and root
 * managers. The model adds no state of its own: it forwards each call to a manager's instance and
 * reads the state back from there. The view fills the switches from those reads when it
 * initializes, then follows the managers' change events while attached. A reset request goes
 * through a confirmation dialog if one can be asked for, and both routes end in the model's
 * ResetGame.
 */
#include "game/screens/settings_pop_up.h"

#include "engine/core/game_object.h"
#include "game/core/game_manager.h"
#include "game/screens/info_ok_cancel_popup.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_buttons.h"

// ---- model ---------------------------------------------------------------------------

void SettingsPopUpModel::ResetGame() {
  if (GameManager* root = GameManager::Instance()) root->ResetGame();
}

void SettingsPopUpModel::SetSoundOn(bool isOn) {
  // The manager keeps mute while the switch means sound on, so the value is inverted: isOn true
  // calls SetAudioMute(false).
  if (AudioManager* audio = AudioManager::Instance()) audio->SetAudioMute(!isOn);
}

void SettingsPopUpModel::SetVibrationOn(bool isOn) {
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->SetVibrationState(isOn);
}

bool SettingsPopUpModel::IsSoundOn() {
  AudioManager* audio = AudioManager::Instance();
  // With no manager the first test decides: the switch shows on and the null pointer is not read.
  return !audio || !audio->IsAudioMute();
}

bool SettingsPopUpModel::IsVibrationOn() {
  HapticsManager* haptics = HapticsManager::Instance();
  return !haptics || haptics->IsVibrationEnabled();
}

// ---- view ------------------------------------------------------------------------------

void SettingsPopUpView::Initialize() { ShowStates(true); }

void SettingsPopUpView::ShowStates(bool atOnce) {
  // Before the switch's first frame the state is only its starting value;
  // after it, the knob slides there.
  if (UISwitch* sound = soundSwitch.Get()) {
    if (atOnce)
      sound->SetInitialState(SettingsPopUpModel::IsSoundOn());
    else
      sound->SetIsOnWithoutNotify(SettingsPopUpModel::IsSoundOn());
  }
  if (UISwitch* vibration = vibrationSwitch.Get()) {
    if (atOnce)
      vibration->SetInitialState(SettingsPopUpModel::IsVibrationOn());
    else
      vibration->SetIsOnWithoutNotify(SettingsPopUpModel::IsVibrationOn());
  }
}

void SettingsPopUpView::AttachEvents() {
  // The start screen has the same two switches: a change there shows here.
  if (AudioManager* audio = AudioManager::Instance())
    sound_ = audio->OnVolumeChanged.Subscribe([this](float) {
      // The volume passed in is ignored; the mute state is read again, and the switch is set only
      // when it differs.
      if (UISwitch* sound = soundSwitch.Get(); sound && sound->IsOn() != SettingsPopUpModel::IsSoundOn())
        sound->SetIsOnWithoutNotify(SettingsPopUpModel::IsSoundOn());
    });
  if (HapticsManager* haptics = HapticsManager::Instance())
    vibration_ = haptics->OnVibrationStateChange.Subscribe([this](bool isOn) {
      if (UISwitch* vibration = vibrationSwitch.Get(); vibration && vibration->IsOn() != isOn)
        vibration->SetIsOnWithoutNotify(isOn);
    });
}

// Both handlers capture this, so their connections must not outlive the view.
void SettingsPopUpView::DettachEvents() {
  sound_.Disconnect();
  vibration_.Disconnect();
}

// ---- controller ------------------------------------------------------------------------

void SettingsPopUpController::OnResetRequested() {
  PopUpManager* popups = PopUpManager::Instance();
  // Without a popup manager or a dialog template there is no way to ask, so the reset runs at
  // once.
  if (!popups || !confirmResetPopUp.IsSet()) {
    OnResetButtonClick();
    return;
  }
  // The dialog takes the slot; this popup waits hidden in the queue and
  // comes back when the dialog closes, reset or not.
  sw::Ref<SettingsPopUpController> self(this);
  auto* dialog = popups->ShowPopUp<InfoOkCancelPopupController>(confirmResetPopUp, false);
  // Unlike a missing template, a dialog that fails to open ends the request with no reset.
  if (!dialog) return;
  dialog->SetData(
      [self] {
        // The accept runs later, when this popup may be gone, hence the Ref tested here.
        if (self) self->OnResetButtonClick();
      },
      [] {});
}

void SettingsPopUpController::OnResetButtonClick() {
  if (auto* settingsModel = GetModel<SettingsPopUpModel>()) settingsModel->ResetGame();
}
