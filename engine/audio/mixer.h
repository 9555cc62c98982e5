// A small software mixer: voices playing clips with per-voice volume, pitch,
// pan, loop and fades, and a master volume. Thread-safe: the game calls it on
// the main thread while the audio device pulls Mix() from its own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sw {

using ClipId = int;  // -1: none

/// A playing voice; stale once the voice ended or was reused.
struct VoiceHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: none
  explicit operator bool() const { return generation != 0; }
};

struct PlayOptions {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed
  float pan = 0.0f;     // -1 left .. 1 right
  bool loop = false;
};

class Mixer {
 public:
  explicit Mixer(int sampleRate = 44100, int maxVoices = 32);

  int sampleRate() const { return sampleRate_; }
  /// Keeps a clip for the life of the mixer and returns its id.
  ClipId AddClip(AudioClip clip);
  const AudioClip* Clip(ClipId id) const;
  int ClipCount() const;

  /// Starts a clip. When every voice is busy the oldest one-shot voice is
  /// replaced; with only loops playing the new sound is dropped (null handle).
  VoiceHandle Play(ClipId clip, const PlayOptions& options = {});
  void Stop(VoiceHandle voice);
  void StopAll();
  bool IsPlaying(VoiceHandle voice) const;
  void SetVolume(VoiceHandle voice, float volume);
  float Volume(VoiceHandle voice) const;
  /// Moves the voice's volume to `target` over `seconds`; stops it at the end
  /// when `stopAtEnd` (a fade-out).
  void Fade(VoiceHandle voice, float target, float seconds, bool stopAtEnd = false);

  void SetMasterVolume(float volume);  // 0..1
  float MasterVolume() const;
  /// Voices playing or fading.
  int ActiveVoices() const;

  /// Adds nothing but writes `frames` interleaved stereo samples (silence
  /// when nothing plays), clipped to -1..1.
  void Mix(float* stereo, int frames);

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    uint32_t generation = 0;
    uint64_t startOrder = 0;
    double position = 0;  // in clip samples
    float volume = 1, pitch = 1, pan = 0;
    bool loop = false;
    bool active = false;
    float fadeTarget = 1, fadeStep = 0;  // volume change per output sample
    bool stopAfterFade = false;
  };
  Voice* Find(VoiceHandle h);
  const Voice* Find(VoiceHandle h) const;

  mutable std::mutex mutex_;
  int sampleRate_;
  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::vector<Voice> voices_;
  uint64_t startCounter_ = 0;
  float master_ = 1.0f;
};

}  // namespace sw
