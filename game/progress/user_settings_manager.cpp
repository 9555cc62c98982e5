#include "game/progress/user_settings_manager.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/serialize/object_format.h"
#include "game/core/path_facade.h"

namespace {
constexpr const char* kExtension = ".sma";
}

std::string UserSettingsManager::SettingsFilePath() const {
  return PathFacade::CurrentPath().DataSavePath() + "/" + fileName + kExtension;
}

void UserSettingsManager::OnEnable() {
  ManagerSingletonBase::OnEnable();
  ReadSettings();
}

void UserSettingsManager::OnDisable() {
  ManagerSingletonBase::OnDisable();
  WriteSettings();
}

void UserSettingsManager::ReadSettings() {
  // A missing or unreadable file means the defaults: sound on, vibration on.
  std::vector<uint8_t> bytes;
  UserSettingsManagerMemmento memento;
  if (sw::ReadFile(SettingsFilePath(), bytes, nullptr, 4096) &&
      sw::FromBytes(bytes, UserSettingsManagerMemmento::TYPE_NAME, memento)) {
    isAudioMuted_ = memento.IsAudioMuted();
    isVibrationEnabled_ = memento.IsVibrationEnabled();
  } else {
    isAudioMuted_ = false;
    isVibrationEnabled_ = true;
  }
}

void UserSettingsManager::WriteSettings() {
  const bool audioMuted = handedOverAudioMute_.value_or(isAudioMuted_);

  UserSettingsManagerMemmento memento;
  memento.SetCachedAudioMuted(audioMuted);
  memento.SetVibrationEnabled(isVibrationEnabled_);
  std::string error;
  if (!sw::WriteFileAtomic(SettingsFilePath(), sw::ToBytes(memento, UserSettingsManagerMemmento::TYPE_NAME), &error))
    sw::Log::Error("Cannot write the user settings to " + SettingsFilePath() + ": " + error);
}
