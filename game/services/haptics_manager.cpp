/*
 * Keeps the vibration switch in step with the user settings and gates each buzz on it. Initialize
 * goes through SetVibrationState, so listeners are told the starting value too; without settings
 * it is on.
 */
#include "game/services/haptics_manager.h"

#include "game/progress/user_settings_manager.h"
#include "game/services/android_utils.h"

void HapticsManager::Initialize() {
  ManagerSingletonBase::Initialize();
  const UserSettingsManager* settings = UserSettingsManager::Instance();
  SetVibrationState(settings ? settings->IsVibrationEnabled() : true);
}

void HapticsManager::SetVibrationState(bool isOn) {
  isVibrationEnabled_ = isOn;
  if (UserSettingsManager* settings = UserSettingsManager::Instance()) settings->SetIsVibrationEnabled(isOn);
  OnVibrationStateChange.Raise(isOn);
}

void HapticsManager::TryVibrate(int amplitude) {
  if (isVibrationEnabled_) AndroidUtils::Vibrate(amplitude);
}
