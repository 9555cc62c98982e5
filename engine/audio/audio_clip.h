// Sound clips synthesised from a few parameters, so the game ships no sound
// files: a waveform with a pitch sweep, an attack/decay/sustain/release
// envelope, optional noise and vibrato.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sw {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ClipParams {
  Waveform waveform = Waveform::Sine;
  float frequency = 440.0f;    // Hz at the start
  float frequencyEnd = -1.0f;  // Hz at the end (exponential glide); <= 0: no sweep
  float duration = 0.2f;       // seconds, release included
  float attack = 0.005f;       // seconds
  float decay = 0.05f;         // seconds
  float sustain = 0.7f;        // level 0..1 after the decay
  float release = 0.08f;       // seconds, at the end of the duration
  float noise = 0.0f;          // 0..1 white noise mixed in
  float dutyCycle = 0.5f;      // square wave
  float vibratoDepth = 0.0f;   // semitones
  float vibratoRate = 6.0f;    // Hz
  float volume = 0.8f;         // peak level 0..1
  uint32_t seed = 1;           // noise stream, so a clip is the same every run
};

class AudioClip {
 public:
  AudioClip() = default;
  /// Renders the parameters into mono samples. Bad values are clamped into
  /// range (a negative duration gives an empty clip), never rejected.
  static AudioClip Synthesize(const ClipParams& params, int sampleRate = 44100, std::string name = {});
  /// A clip of ready mono samples (several synthesised notes mixed into one
  /// jingle or loop). Samples are clamped to -1..1.
  static AudioClip FromSamples(std::vector<float> samples, int sampleRate = 44100, std::string name = {});

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.0f; }
  /// Largest absolute sample.
  float Peak() const;

 private:
  std::string name_;
  int sampleRate_ = 44100;
  std::vector<float> samples_;
};

}  // namespace sw
