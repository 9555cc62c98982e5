#include "game/progress/user_settings_manager.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/platform/atomic_file.h"
#include "engine/serialize/object_format.h"
#include "game/core/path_facade.h"
#include "game/core/save_file.h"
#include "game/util/utils_format.h"

namespace {
constexpr const char* kExtension = ".sma";
constexpr size_t kMaxSettingsBytes = 4096;  // the record is under a hundred bytes
}  // namespace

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
  // Anything but a good file means the defaults: sound on, vibration on.
  const std::string path = SettingsFilePath();
  UserSettingsManagerMemmento memento;
  SaveReadResult read = ReadSaveFile(path, UserSettingsManagerMemmento::TYPE_NAME, memento, kMaxSettingsBytes);
  const sw::Color red(1, 0, 0, 1);
  fileLeftAlone_ = read.outcome == SaveRead::Unreachable;
  if (read.outcome == SaveRead::Unreachable)
    sw::Log::Error(SetColor("[SETTINGS] Cannot read the user settings at " + path + " (" + read.problem +
                                "); the defaults are used and the file is left as it is",
                            red));
  // A damaged file was moved aside: one line, as for the progress file, so a
  // player who finds the sound back on can tell why.
  if (read.outcome == SaveRead::Damaged)
    sw::Log::Error(SetColor("[SETTINGS] The user settings file " + path + " is unreadable (" + read.problem +
                                "); kept as " + read.keptAs + ", the defaults are used",
                            red));
  isAudioMuted_ = memento.IsAudioMuted();
  isVibrationEnabled_ = memento.IsVibrationEnabled();
}

void UserSettingsManager::WriteSettings() {
  if (fileLeftAlone_) return;  // reported when it was read
  const bool audioMuted = handedOverAudioMute_.value_or(isAudioMuted_);

  UserSettingsManagerMemmento memento;
  memento.SetCachedAudioMuted(audioMuted);
  memento.SetVibrationEnabled(isVibrationEnabled_);
  std::string error;
  if (!sw::WriteFileAtomic(SettingsFilePath(), sw::ToBytes(memento, UserSettingsManagerMemmento::TYPE_NAME), &error))
    sw::Log::Error("Cannot write the user settings to " + SettingsFilePath() + ": " + error);
}
