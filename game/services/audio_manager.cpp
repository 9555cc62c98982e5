/*
 * Turns requests by label or scene ID into spawned SoundElement copies and tracks them in a shared
 * slot for common sounds, a map for exclusive ones and a slot for the ambient track. Awake has to
 * fetch the container before OnEnable starts the active scene's track, because without a container
 * nothing plays. After that, the subscription made in AttachEvents changes the ambient track as
 * scenes load.
 */
#include "game/services/audio_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/progress/user_settings_manager.h"
#include "game/services/sound_clip_bank.h"

void AudioManager::Awake() {
  ManagerSingletonBase::Awake();
  audioContainer_ = AudioContainerSettings::Instance();
  MakeClips();
}

// Every short sound is rendered now, while the game loads, not in the frame
// that first plays it: a wall's crash took five steady frames' time in the
// middle of a level. (The ambient tracks are made as their scene loads.)
void AudioManager::MakeClips() const {
  if (!audioContainer_) return;
  for (const SingleAudio& entry : audioContainer_->audioCollection) SoundClipBank::ClipFor(entry.audio);
}

void AudioManager::OnEnable() {
  ManagerSingletonBase::OnEnable();
  const UserSettingsManager* settings = UserSettingsManager::Instance();
  SetAudioMute(settings ? settings->IsAudioMuted() : false);
  // Starts the track of a scene that is already active, for which no load event may follow. If one
  // does, PlayAmbientSoundTrack sees the same ID and leaves the copy alone.
  if (sw::Scene* active = sw::SceneManager::GetActiveScene()) PlayAmbientSoundBySceneId(active->buildIndex());
}

void AudioManager::OnDisable() {
  ManagerSingletonBase::OnDisable();
  // At quit the settings manager may be disabled after this one is gone.
  if (UserSettingsManager* settings = UserSettingsManager::Instance()) settings->KeepAudioMuteForSave(isAudioMute_);
}

void AudioManager::AttachEvents() {
  ManagerSingletonBase::AttachEvents();
  sceneLoaded_ = sw::SceneManager::sceneLoaded().Subscribe(
      [this](sw::Scene& scene, sw::LoadSceneMode) { PlayAmbientSoundBySceneId(scene.buildIndex()); });
}

void AudioManager::DetachEvents() {
  ManagerSingletonBase::DetachEvents();
  sceneLoaded_.Disconnect();
}

void AudioManager::PlayAudioSoundByLabel(AudioLabel label) {
  const SoundTemplate* sound = audioContainer_ ? audioContainer_->GetAudioElementByLabel(label) : nullptr;
  if (!sound) return;
  if (sound->isExclusive)
    PlaySoundExclusive(label, *sound);
  else
    PlaySoundCommon(label, *sound);
}

void AudioManager::PlayAmbientSoundBySceneId(int sceneId) {
  const SoundTemplate* sound = audioContainer_ ? audioContainer_->GetAudioElementBySceneId(sceneId) : nullptr;
  // A scene with no entry keeps the previous ambient track playing.
  if (sound) PlayAmbientSoundTrack(*sound, sceneId);
}

void AudioManager::SetVolume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  OnVolumeChanged.Raise(volume_);
}

void AudioManager::SetAudioMute(bool isMuteAudio) {
  isAudioMute_ = isMuteAudio;
  if (UserSettingsManager* settings = UserSettingsManager::Instance()) settings->KeepAudioMuteForSave(isAudioMute_);
  if (!isMuteAudio) {
    // Unmuting goes to maxVolume_, not to the volume before muting: 0.4, muted and unmuted,
    // becomes 1.
    SetVolume(maxVolume_);
    return;
  }
  volume_ = 0.0f;
  OnVolumeChanged.Raise(0.0f);
}

void AudioManager::PlaySoundExclusive(AudioLabel label, const SoundTemplate& sound) {
  auto it = currentSounds_.find(label);
  if (it != currentSounds_.end()) {
    if (it->second.AudioElement()) {
      it->second.ResetAudio();
      return;
    }
    currentSounds_.erase(it);  // its copy was destroyed from outside: make a new one
  }
  // emplace would leave an existing key untouched, so the stale entry has to be erased first for
  // the new copy to be recorded.
  if (SoundElement* element = SpawnSoundElement(sound, AudioLabelName(label)))
    currentSounds_.emplace(label, AudioTrack(label, element));
}

void AudioManager::PlaySoundCommon(AudioLabel label, const SoundTemplate& sound) {
  if (currentSoundTrack_) {
    if (currentSoundTrack_->IsTrackEqual(label) && currentSoundTrack_->AudioElement()) {
      currentSoundTrack_->ResetAudio();
      return;
    }
    currentSoundTrack_->DestroyAudio();
    currentSoundTrack_.reset();
  }
  // If the spawn fails the slot stays empty, and the next request tries again.
  if (SoundElement* element = SpawnSoundElement(sound, "")) currentSoundTrack_.emplace(label, element);
}

void AudioManager::PlayAmbientSoundTrack(const SoundTemplate& sound, int sceneId) {
  // Tracks are compared by scene ID, so reloading a scene doesn't restart its music, but two
  // scenes with the same template do.
  if (currentAmbientTrack_ && currentAmbientTrack_->IsTrackEqual(sceneId) && currentAmbientTrack_->AudioElement())
    return;
  if (currentAmbientTrack_) currentAmbientTrack_->DestroyAudio();
  currentAmbientTrack_.reset();
  if (SoundElement* element = SpawnSoundElement(sound, "")) currentAmbientTrack_.emplace(sceneId, element);
}

// Returns null when the spawn fails or the copy has no SoundElement, and callers then record
// nothing. The prefix is joined without a separator: label WIN and template "Jingle" give
// "WINJingle".
SoundElement* AudioManager::SpawnSoundElement(const SoundTemplate& sound, const std::string& prefix) {
  sw::GameObject* copy = sw::Templates::Spawn(SoundElement::BuilderOf(sound), transform());
  if (!copy) return nullptr;
  copy->SetActive(true);
  copy->SetName(prefix + sound.name);
  return copy->GetComponent<SoundElement>();
}
