// The audio manager: plays the game's short sounds by label and one ambient
// track per scene, and owns the volume with its mute switch.
//
// Two policies: an exclusive sound keeps one copy per label and restarts it
// on every request; every other sound shares one slot, so a new label cuts
// the previous common sound and a repeated label restarts it. Copies are
// children of the manager and live with it across scene loads.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/scene.h"
#include "game/core/manager_singleton_base.h"
#include "game/services/audio_container_settings.h"
#include "game/services/audio_track.h"

class AudioManager : public ManagerSingletonBase<AudioManager> {
 public:
  sw::Event<float> OnVolumeChanged;  // the new volume, after SetVolume or a mute change

  void PlayAudioSoundByLabel(AudioLabel label);
  void PlayAmbientSoundBySceneId(int sceneId);
  /// Clamped to 0..1.
  void SetVolume(float value);
  /// Muting sets the volume to 0; unmuting restores MaxVolume.
  void SetAudioMute(bool isMuteAudio);
  void ToggleIsAudioMute() { SetAudioMute(!isAudioMute_); }

  const std::optional<AudioTrack>& CurrentSoundTrack() const { return currentSoundTrack_; }
  const std::optional<AudioAmbientTrack>& CurrentAmbientTrack() const { return currentAmbientTrack_; }
  /// The copies of exclusive sounds, by label.
  const std::map<AudioLabel, AudioTrack>& CurrentSounds() const { return currentSounds_; }
  float Volume() const { return volume_; }
  float MaxVolume() const { return maxVolume_; }
  bool IsAudioMute() const { return isAudioMute_; }

  const AudioContainerSettings* AudioContainer() const { return audioContainer_; }
  /// Replaces the sound list (tests; the asset is taken on creation).
  void SetAudioContainer(const AudioContainerSettings* container) {
    audioContainer_ = container;
    MakeClips();
  }

  void AttachEvents() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void DetachEvents() override;

 private:
  void MakeClips() const;
  void PlaySoundExclusive(AudioLabel label, const SoundTemplate& sound);
  void PlaySoundCommon(AudioLabel label, const SoundTemplate& sound);
  void PlayAmbientSoundTrack(const SoundTemplate& sound, int sceneId);
  SoundElement* SpawnSoundElement(const SoundTemplate& sound, const std::string& prefix);

  std::optional<AudioTrack> currentSoundTrack_;
  std::optional<AudioAmbientTrack> currentAmbientTrack_;
  std::map<AudioLabel, AudioTrack> currentSounds_;
  float volume_ = 0.0f;
  float maxVolume_ = 1.0f;
  bool isAudioMute_ = false;
  const AudioContainerSettings* audioContainer_ = nullptr;
  sw::ScopedConnection sceneLoaded_;
};
