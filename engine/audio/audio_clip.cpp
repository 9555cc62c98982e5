/*
 * Renders sound clips into mono float samples, either from a set of parameters or from samples the
 * caller already has. Synthesis clamps the parameters first, then runs a phase counter through the
 * chosen waveform, mixes in noise and scales the result by an envelope and the volume. Both
 * factories clamp the sample rate to 8000..192000.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Level at time t. With the default parameters and t = 0.16 the sustain of 0.7 is halved, since
// release starts at 0.12 and half of its 0.08 s is left, giving 0.35. A zero attack or decay skips
// its branch, so neither division sees zero.
float Envelope(const ClipParams& p, float t, float duration) {
  float attack = std::max(0.0f, p.attack);
  float decay = std::max(0.0f, p.decay);
  float release = std::clamp(p.release, 0.0f, duration);
  float sustain = std::clamp(p.sustain, 0.0f, 1.0f);
  float level;
  if (t < attack)
    level = t / attack;
  else if (t < attack + decay)
    level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
  else
    level = sustain;
  float releaseStart = duration - release;
  if (t > releaseStart && release > 0) level *= std::max(0.0f, (duration - t) / release);
  return level;
}
}  // namespace

AudioClip AudioClip::Synthesize(const ClipParams& p, int sampleRate, std::string name) {
  AudioClip clip;
  clip.name_ = std::move(name);
  clip.sampleRate_ = std::clamp(sampleRate, 8000, 192000);
  float duration = std::clamp(p.duration, 0.0f, 30.0f);
  size_t count = static_cast<size_t>(duration * clip.sampleRate_);
  clip.samples_.resize(count);
  const double f0 = std::clamp(p.frequency, 1.0f, 20000.0f);
  const double f1 = p.frequencyEnd > 0 ? std::clamp(p.frequencyEnd, 1.0f, 20000.0f) : f0;
  const float noiseMix = std::clamp(p.noise, 0.0f, 1.0f);
  const float duty = std::clamp(p.dutyCycle, 0.05f, 0.95f);
  const float volume = std::clamp(p.volume, 0.0f, 1.0f);
  // The xorshift below would stay at zero forever from a zero state, so seed 0 becomes 1.
  uint32_t rng = p.seed ? p.seed : 1;
  auto noise = [&] {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng) / 2147483648.0f - 1.0f;
  };
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / clip.sampleRate_;
    double u = duration > 0 ? t / duration : 0;
    // Geometric glide: 440 to 880 Hz passes about 622 Hz halfway.
    double freq = f0 * std::pow(f1 / f0, u);
    if (p.vibratoDepth != 0) freq *= std::pow(2.0, p.vibratoDepth / 12.0 * std::sin(kTwoPi * p.vibratoRate * t));
    // Summing the phase step by step keeps the wave continuous while the frequency moves;
    // computing it as freq * t would make it jump.
    phase += freq / clip.sampleRate_;
    phase -= std::floor(phase);
    float ph = static_cast<float>(phase);
    float tone = 0;
    switch (p.waveform) {
      case Waveform::Sine:
        tone = static_cast<float>(std::sin(kTwoPi * phase));
        break;
      case Waveform::Square:
        tone = ph < duty ? 1.0f : -1.0f;
        break;
      case Waveform::Triangle:
        tone = 1.0f - 4.0f * std::fabs(ph - 0.5f);
        break;
      case Waveform::Saw:
        tone = 2.0f * ph - 1.0f;
        break;
      case Waveform::Noise:
        tone = noise();
        break;
    }
    float s = noiseMix > 0 ? tone * (1.0f - noiseMix) + noise() * noiseMix : tone;
    clip.samples_[i] = s * Envelope(p, t, duration) * volume;
  }
  return clip;
}

AudioClip AudioClip::FromSamples(std::vector<float> samples, int sampleRate, std::string name) {
  AudioClip clip;
  clip.name_ = std::move(name);
  clip.sampleRate_ = std::clamp(sampleRate, 8000, 192000);
  // clamp alone would let a NaN through, so non-finite samples turn into silence.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  clip.samples_ = std::move(samples);
  return clip;
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace sw
