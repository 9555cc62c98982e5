// The audio manager's records of playing copies: a track per label (the
// common slot and the exclusive copies) and the ambient track of a scene.
// Every operation forwards to the element and does nothing once it is gone.
#pragma once

#include "engine/core/object.h"
#include "game/services/audio_container_settings.h"
#include "game/services/sound_element.h"

class AudioTrack {
 public:
  AudioTrack(AudioLabel label, SoundElement* audioElement) : label_(label), audioElement_(audioElement) {}
  AudioLabel Label() const { return label_; }
  SoundElement* AudioElement() const { return audioElement_.Get(); }

  bool IsTrackEqual(AudioLabel label) const { return label_ == label; }
  /// Stop, then play once.
  void ResetAudio();
  void StopAudio();
  void PlayAudio();
  void DestroyAudio();

 private:
  AudioLabel label_;
  sw::Ref<SoundElement> audioElement_;
};

class AudioAmbientTrack {
 public:
  AudioAmbientTrack(int sceneId, SoundElement* audioElement) : sceneId_(sceneId), audioElement_(audioElement) {}
  int SceneId() const { return sceneId_; }
  SoundElement* AudioElement() const { return audioElement_.Get(); }

  bool IsTrackEqual(int sceneId) const { return sceneId_ == sceneId; }
  void ResetAudio();
  void StopAudio();
  void PlayAudio();
  void DestroyAudio();

 private:
  int sceneId_;
  sw::Ref<SoundElement> audioElement_;
};
