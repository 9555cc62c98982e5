// The player's two device settings, sound muted and vibration enabled, kept
// in <data>/GameSave/UserSettings.sma (outside the progress folder, so a game
// reset leaves it alone). Read when the manager is enabled, written (safely:
// temporary file and rename) when it is disabled, as on quitting.
//
// The sound flag that is written is the audio manager's live mute switch,
// which that manager hands over at every change; this manager's IsAudioMuted
// keeps the value it loaded. The vibration flag
// is this manager's own, kept current by the haptics manager.
//
// A damaged file is moved aside (".unreadable-<time>") before the defaults
// replace it, quietly; a file that cannot be read now (a named pipe, no
// permission) is reported in one line and left alone: nothing is written over
// it in this run.
#pragma once

#include <optional>
#include <string>

#include "engine/core/fields.h"
#include "game/core/manager_singleton_base.h"

class UserSettingsManager : public ManagerSingletonBase<UserSettingsManager> {
 public:
  class UserSettingsManagerMemmento {
   public:
    /// The name the record is stored under in the file.
    static constexpr const char* TYPE_NAME = "UserSettingsManagerMemmento";

    bool IsAudioMuted() const { return isAudioMuted; }
    void SetIsAudioMuted(bool value) { isAudioMuted = value; }
    bool IsVibrationEnabled() const { return isVibrationEnabled; }
    void SetIsVibrationEnabled(bool value) { isVibrationEnabled = value; }
    void SetCachedAudioMuted(bool isMuted) { isAudioMuted = isMuted; }
    void SetVibrationEnabled(bool isOn) { isVibrationEnabled = isOn; }

   private:
    bool isAudioMuted = false;
    bool isVibrationEnabled = true;
    SW_FIELDS_INTRUSIVE(UserSettingsManagerMemmento, (isAudioMuted, sw::fields::Required),
                        (isVibrationEnabled, sw::fields::Required))
  };

  std::string fileName = "UserSettings";
  const std::string& FileName() const { return fileName; }

  /// Sound muted, as loaded.
  bool IsAudioMuted() const { return isAudioMuted_; }
  void SetIsAudioMuted(bool value) { isAudioMuted_ = value; }
  /// Vibration allowed; kept current by the haptics manager.
  bool IsVibrationEnabled() const { return isVibrationEnabled_; }
  void SetIsVibrationEnabled(bool value) { isVibrationEnabled_ = value; }

  /// <data>/GameSave/UserSettings.sma
  std::string SettingsFilePath() const;

  /// The audio manager hands over its mute switch at every change (and when
  /// it goes first at quit), so the file gets the player's last choice.
  void KeepAudioMuteForSave(bool isMuted) { handedOverAudioMute_ = isMuted; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReadSettings();
  void WriteSettings();
  bool isAudioMuted_ = false;
  bool isVibrationEnabled_ = true;
  bool fileLeftAlone_ = false;  // the file could not be read: do not write over it
  std::optional<bool> handedOverAudioMute_;
};
