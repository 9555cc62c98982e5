/*
 * Drives the mixer by hand, pulling frames and reading the levels that come out. At 1000 samples a
 * second one frame is one millisecond, so frame counts double as times. Clips of constant level
 * make an output sample the plain product of clip, voice and master volume, summed over the
 * voices. The handle from Play is what later calls use to reach that voice. The last test runs the
 * mixer behind a dummy audio device instead.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_device.h"

namespace sw {
namespace {

// A clip of constant value, so mixed levels are easy to read.
AudioClip Constant(float value, int samples, int rate = 1000) {
  ClipParams p;
  p.waveform = Waveform::Square;
  // At the default rate the wave is high for the first 950 samples of its 1000-sample period, so a
  // test using a longer clip must read within those.
  p.dutyCycle = 0.95f;
  p.frequency = 1;  // one period longer than the clip: stays high
  p.duration = samples / static_cast<float>(rate);
  // With no ramps and full sustain, the level is constant from the first sample.
  p.attack = p.decay = p.release = 0;
  p.sustain = 1;
  p.volume = value;
  return AudioClip::Synthesize(p, rate);
}

struct MixerFixture : ::testing::Test {
  // Sample rate and number of voices; the replacement test below depends on there being exactly
  // four.
  Mixer mixer{1000, 4};
  std::vector<float> buffer;
  // Left channel of the next `frames` frames.
  std::vector<float> Pull(int frames) {
    // Filled with 9, a level the mixer cannot produce, so a frame it failed to write would show
    // up.
    buffer.assign(static_cast<size_t>(frames) * 2, 9.0f);
    mixer.Mix(buffer.data(), frames);
    std::vector<float> left(frames);
    // Stereo samples are interleaved, left first, so frame i has its left sample at i * 2.
    for (int i = 0; i < frames; ++i) left[i] = buffer[i * 2];
    return left;
  }
};

TEST_F(MixerFixture, SilenceWhenNothingPlays) {
  for (float s : Pull(64)) EXPECT_EQ(s, 0.0f);
}

TEST_F(MixerFixture, OneShotPlaysOnceAndEnds) {
  ClipId clip = mixer.AddClip(Constant(0.5f, 100));
  VoiceHandle v = mixer.Play(clip, {.volume = 1.0f});
  ASSERT_TRUE(v);
  EXPECT_TRUE(mixer.IsPlaying(v));
  std::vector<float> out = Pull(150);
  EXPECT_NEAR(out[10], 0.5f, 1e-3f);  // centre pan keeps the level
  EXPECT_EQ(out[140], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerFixture, LoopKeepsPlayingUntilStopped) {
  ClipId clip = mixer.AddClip(Constant(0.5f, 50));
  VoiceHandle v = mixer.Play(clip, {.loop = true});
  Pull(500);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Stop(v);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(Pull(10)[5], 0.0f);
}

TEST_F(MixerFixture, VolumeFollowsSourceAndMasterVolume) {
  ClipId clip = mixer.AddClip(Constant(0.8f, 1000));
  VoiceHandle v = mixer.Play(clip, {.volume = 0.5f});
  // 0.8 * 0.5 = 0.4; with the master at 0.25 the same voice gives 0.1.
  EXPECT_NEAR(Pull(10)[5], 0.4f, 1e-3f);
  mixer.SetMasterVolume(0.25f);
  EXPECT_NEAR(Pull(10)[5], 0.1f, 1e-3f);
  mixer.SetMasterVolume(0.0f);
  EXPECT_EQ(Pull(10)[5], 0.0f);
  mixer.SetMasterVolume(2.0f);  // clamped
  EXPECT_EQ(mixer.MasterVolume(), 1.0f);
  mixer.SetVolume(v, 1.0f);
  EXPECT_NEAR(Pull(10)[5], 0.8f, 1e-3f);
}

TEST_F(MixerFixture, FadeOutStopsTheVoiceAtTheEnd) {
  ClipId clip = mixer.AddClip(Constant(1.0f, 5000));
  VoiceHandle v = mixer.Play(clip, {.volume = 1.0f, .loop = true});
  mixer.Fade(v, 0.0f, 0.1f, true);  // 100 samples at 1 kHz
  std::vector<float> out = Pull(200);
  // Halfway through the fade the gain is 0.5, and the last argument makes the voice end when it
  // reaches 0.
  EXPECT_NEAR(out[50], 0.5f, 0.03f);
  EXPECT_EQ(out[150], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(MixerFixture, SumsVoicesAndClips) {
  ClipId clip = mixer.AddClip(Constant(0.7f, 1000));
  mixer.Play(clip);
  mixer.Play(clip);
  EXPECT_EQ(Pull(10)[5], 1.0f);  // 1.4 clipped
}

TEST_F(MixerFixture, FullMixerReplacesTheOldestOneShotButNeverALoop) {
  ClipId clip = mixer.AddClip(Constant(0.1f, 1000));
  VoiceHandle loops[3];
  for (auto& l : loops) l = mixer.Play(clip, {.loop = true});
  // Three loops and this one-shot fill the four voices, so the next Play has to take this one's
  // place.
  VoiceHandle first = mixer.Play(clip);
  VoiceHandle second = mixer.Play(clip);
  EXPECT_TRUE(second);
  EXPECT_FALSE(mixer.IsPlaying(first));
  for (auto& l : loops) EXPECT_TRUE(mixer.IsPlaying(l));
  mixer.Stop(second);
  mixer.Play(clip, {.loop = true});
  EXPECT_FALSE(mixer.Play(clip)) << "only loops left: the new sound is dropped";
}

TEST_F(MixerFixture, StaleAndUnknownHandlesAreIgnored) {
  EXPECT_FALSE(mixer.Play(42));
  ClipId clip = mixer.AddClip(Constant(0.5f, 10));
  VoiceHandle v = mixer.Play(clip);
  // The 10-sample clip ends within these 20 frames, which frees its voice for the next Play.
  Pull(20);
  VoiceHandle reused = mixer.Play(clip);
  mixer.Stop(v);  // must not stop the voice that took its slot
  EXPECT_TRUE(mixer.IsPlaying(reused));
  EXPECT_EQ(mixer.Volume(v), 0.0f);
}

TEST_F(MixerFixture, PitchChangesPlaybackSpeed) {
  ClipId clip = mixer.AddClip(Constant(0.5f, 100));
  VoiceHandle v = mixer.Play(clip, {.pitch = 2.0f});
  // At double speed 100 samples last 50 frames: still playing after 45, finished after 55.
  Pull(45);
  EXPECT_TRUE(mixer.IsPlaying(v));
  Pull(10);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(AudioDevice, DummyDriverRunsTheMixerSilently) {
  Mixer mixer;
  auto device = AudioDevice::Open(mixer, {.useDummy = true});
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->IsDummy());
  EXPECT_EQ(device->DriverName(), "dummy");
  ClipParams p;
  ClipId clip = mixer.AddClip(AudioClip::Synthesize(p, mixer.sampleRate()));
  EXPECT_TRUE(mixer.Play(clip));
  // The device goes first while the sound is still active. It works on the mixer, which must
  // therefore outlive it.
  device.reset();  // closes without waiting for the sound
}

}  // namespace
}  // namespace sw
