// AudioSource: the clip player component of an object. It plays one clip of
// the program's mixer (Audio::mixer()) at a time, with its own volume; the
// voice stops when the component is disabled or destroyed, as a sound
// source of a component engine does.
#pragma once

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace sw {

class AudioSource : public Component {
 public:
  ClipId clip = -1;   // a clip added to Audio::mixer(); -1: none
  bool loop = false;  // applies to the next Play

  /// Starts the clip from its beginning, ending the voice this source had.
  /// Nothing plays without a clip or while the component is not enabled and active.
  void Play();
  void Stop();
  bool isPlaying() const;

  /// 0..1; reaches the playing voice at once.
  void SetVolume(float volume);
  float volume() const { return volume_; }

  /// The voice of the last Play (tests, diagnostics); stale once it ended.
  VoiceHandle voice() const { return voice_; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float volume_ = 1.0f;
  VoiceHandle voice_;
};

}  // namespace sw
