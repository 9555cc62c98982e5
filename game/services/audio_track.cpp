/*
 * Resolves the element reference on every call, since a copy can be destroyed while its record is
 * still held.
 */
#include "game/services/audio_track.h"

namespace {
// The stop makes a clip that is still sounding start over. On a fading element it only begins a
// fade-out, which PlayOneShotAudio kills before fading in from silence.
void Reset(SoundElement* e) {
  if (!e) return;
  e->StopAudio();
  e->PlayOneShotAudio();
}
}  // namespace

void AudioTrack::ResetAudio() { Reset(audioElement_.Get()); }
void AudioTrack::StopAudio() {
  if (SoundElement* e = audioElement_.Get()) e->StopAudio();
}
void AudioTrack::PlayAudio() {
  if (SoundElement* e = audioElement_.Get()) e->PlayOneShotAudio();
}
void AudioTrack::DestroyAudio() {
  if (SoundElement* e = audioElement_.Get()) e->DestroyAudio();
}

void AudioAmbientTrack::ResetAudio() { Reset(audioElement_.Get()); }
void AudioAmbientTrack::StopAudio() {
  if (SoundElement* e = audioElement_.Get()) e->StopAudio();
}
void AudioAmbientTrack::PlayAudio() {
  if (SoundElement* e = audioElement_.Get()) e->PlayOneShotAudio();
}
void AudioAmbientTrack::DestroyAudio() {
  if (SoundElement* e = audioElement_.Get()) e->DestroyAudio();
}
