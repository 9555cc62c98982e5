/*
 * Keeps the handle of one mixer voice; Play ends the old voice before asking for a new one, while
 * the volume stays here and carries over to later clips.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"

namespace sw {

void AudioSource::Play() {
  Mixer& mixer = Audio::mixer();
  if (voice_) mixer.Stop(voice_);
  voice_ = {};
  // The previous voice has already ended, so a Play refused here leaves silence.
  if (clip < 0 || !isActiveAndEnabled()) return;
  PlayOptions options;
  options.volume = volume_;
  options.loop = loop;
  voice_ = mixer.Play(clip, options);
}

void AudioSource::Stop() {
  if (voice_) Audio::mixer().Stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() const { return voice_ && Audio::mixer().IsPlaying(voice_); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) Audio::mixer().SetVolume(voice_, volume_);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace sw
