/*
 * Checks synthesized clips by measuring their samples rather than comparing them with stored
 * sound. Each test fills a ClipParams, has AudioClip::Synthesize render it, then looks at the
 * sample count, level or pitch, the last through CrossingRate. No state passes from one test to
 * the next.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sw {
namespace {

// Zero crossings per second of a clip's first half: about twice its pitch.
float CrossingRate(const std::vector<float>& s, size_t from, size_t to, int rate) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  // A cycle crosses zero twice, so halving gives Hz: a 440 Hz tone over 16000 samples at 44100 has
  // about 319 crossings, and 319 * 44100 / 16000 / 2 is about 440. Needs to > from.
  return crossings * static_cast<float>(rate) / static_cast<float>(to - from) / 2.0f;
}

TEST(AudioClip, LengthAndPitchFollowTheParameters) {
  struct Case {
    Waveform wave;
    float frequency;
  } cases[] = {{Waveform::Sine, 440}, {Waveform::Square, 220}, {Waveform::Triangle, 330}, {Waveform::Saw, 660}};
  for (const Case& c : cases) {
    ClipParams p;
    p.waveform = c.wave;
    p.frequency = c.frequency;
    p.duration = 0.5f;
    AudioClip clip = AudioClip::Synthesize(p, 44100);
    EXPECT_EQ(clip.samples().size(), 22050u);
    EXPECT_NEAR(clip.length(), 0.5f, 1e-3f);
    EXPECT_NEAR(CrossingRate(clip.samples(), 2000, 18000, 44100), c.frequency, c.frequency * 0.03f);
    EXPECT_LE(clip.Peak(), p.volume + 1e-4f);
    EXPECT_GT(clip.Peak(), p.volume * 0.6f);
  }
}

TEST(AudioClip, SweepGlidesFromStartToEndPitch) {
  ClipParams p;
  p.frequency = 200;
  p.frequencyEnd = 800;
  p.duration = 1.0f;
  p.release = 0;
  AudioClip clip = AudioClip::Synthesize(p, 44100);
  // The windows centre on about 0.06 s and 0.94 s, near but not at the ends, so the bounds are
  // wide: 180 to 240 and 720 to 840.
  float early = CrossingRate(clip.samples(), 500, 4900, 44100);
  float late = CrossingRate(clip.samples(), 39000, 43900, 44100);
  EXPECT_NEAR(early, 210, 30);
  EXPECT_NEAR(late, 780, 60);
}

TEST(AudioClip, EnvelopeRisesHoldsAndReleasesToSilence) {
  ClipParams p;
  p.attack = 0.1f;
  p.decay = 0.1f;
  p.sustain = 0.5f;
  p.release = 0.2f;
  p.duration = 1.0f;
  p.volume = 1.0f;
  p.frequency = 1000;
  AudioClip clip = AudioClip::Synthesize(p, 10000);
  auto peakAround = [&](float t) {
    // c must be at least 20, or the unsigned c - 20 wraps. The 40 samples span four cycles at 1000
    // Hz.
    size_t c = static_cast<size_t>(t * 10000);
    float peak = 0;
    for (size_t i = c - 20; i < c + 20; ++i) peak = std::max(peak, std::fabs(clip.samples()[i]));
    return peak;
  };
  EXPECT_NEAR(peakAround(0.05f), 0.5f, 0.08f);  // halfway up the attack
  EXPECT_NEAR(peakAround(0.1f), 1.0f, 0.08f);   // top
  EXPECT_NEAR(peakAround(0.5f), 0.5f, 0.05f);   // sustain
  // The release starts at 1.0 - 0.2 = 0.8 s, so 0.9 s is halfway from 0.5 to 0.
  EXPECT_NEAR(peakAround(0.9f), 0.25f, 0.05f);  // halfway down the release
  EXPECT_LT(std::fabs(clip.samples().back()), 0.01f);
}

TEST(AudioClip, NoiseIsTheSameEveryRunAndBadValuesAreClamped) {
  ClipParams p;
  p.waveform = Waveform::Noise;
  p.duration = 0.1f;
  EXPECT_EQ(AudioClip::Synthesize(p).samples(), AudioClip::Synthesize(p).samples());
  p.seed = 7;
  // The right side differs from p in its seed alone.
  EXPECT_NE(AudioClip::Synthesize(p).samples(),
            AudioClip::Synthesize(ClipParams{.waveform = Waveform::Noise, .duration = 0.1f}).samples());

  ClipParams bad;
  bad.duration = -1;
  EXPECT_TRUE(AudioClip::Synthesize(bad).samples().empty());
  bad.duration = 0.1f;
  bad.frequency = -50;
  bad.volume = 5;
  bad.attack = -1;
  AudioClip clip = AudioClip::Synthesize(bad);
  EXPECT_FALSE(clip.samples().empty());
  EXPECT_LE(clip.Peak(), 1.0f);
  for (float s : clip.samples()) ASSERT_TRUE(std::isfinite(s));
}

}  // namespace
}  // namespace sw
