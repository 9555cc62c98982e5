/*
 * Renders sounds to sample buffers and measures them, so no audio device is involved. The first
 * test walks the shipped settings asset, from label or scene to template to rendered clip, and
 * holds each clip to limits on length, peak and ending. The others build small setups by hand to
 * pin down how loops wrap and how a bad waveform name is handled.
 */
#include "game/services/sound_clip_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

TEST(AudioContainerAssetTest, EveryLabelHasASoundAndTheGameSceneAnAmbientLoop) {
  sw::Resources::ClearCache();
  const AudioContainerSettings* settings = AudioContainerSettings::Instance();
  ASSERT_FALSE(settings->listsMissing);
  std::set<std::string> names;
  // Labels are the consecutive values 0 to 8; a label added after them is tested only once this
  // bound is raised.
  for (int label = 0; label <= 8; ++label) {
    const SoundTemplate* sound = settings->GetAudioElementByLabel(static_cast<AudioLabel>(label));
    ASSERT_NE(sound, nullptr) << AudioLabelName(static_cast<AudioLabel>(label));
    EXPECT_TRUE(names.insert(sound->name).second) << "one template per label: " << sound->name;
    EXPECT_TRUE(sound->playOnAwake);
    EXPECT_FALSE(sound->loop);
    // A fresh capture for each label ties a logged message to the sound being rendered.
    sw::ScopedLogCapture capture;
    sw::AudioClip clip = SoundClipBank::Render(sound->clip, false, sound->name);
    EXPECT_TRUE(capture.sink().entries.empty()) << sound->name;
    EXPECT_GT(clip.length(), 0.015f) << sound->name;
    EXPECT_LT(clip.length(), 1.5f) << sound->name << ": effects stay short";
    EXPECT_GT(clip.Peak(), 0.1f) << sound->name << " is audible";
    EXPECT_LE(clip.Peak(), sound->clip.peak + 1e-4f) << sound->name << " does not clip";
    EXPECT_LT(std::fabs(clip.samples().back()), 0.05f) << sound->name << " ends without a click";
  }
  EXPECT_TRUE(settings->GetAudioElementByLabel(AudioLabel::WHEEL_CLICK)->isExclusive);

  const SoundTemplate* ambient = settings->GetAudioElementBySceneId(1);
  ASSERT_NE(ambient, nullptr);
  EXPECT_TRUE(ambient->loop);
  EXPECT_TRUE(ambient->isFade);
  sw::AudioClip loop = SoundClipBank::Render(ambient->clip, true, ambient->name);
  EXPECT_NEAR(loop.length(), ambient->clip.length, 1e-3);
  EXPECT_GE(loop.length(), 8.0f) << "long enough not to nag";
  // Seamless: the end flows into the start without a jump.
  EXPECT_LT(std::fabs(loop.samples().back() - loop.samples().front()), 0.02f);
  EXPECT_LT(loop.Peak(), 0.5f) << "a background bed, quieter than the effects";
}

TEST(SoundClipBankTest, LoopTailsWrapToTheStartAndOneShotsKeepTheirEnd) {
  SynthClipSetup setup;
  setup.sampleRate = 8000;
  setup.length = 1.0f;
  SynthNote late;
  // The note runs from 0.8 s to 1.2 s in a 1 s clip, so 0.2 s, or 1600 samples at 8000 Hz, spill
  // over the end. In a loop they land on samples 0 to 1599, of which the test sums the first 1000.
  late.at = 0.8f;
  late.duration = 0.4f;
  late.sustain = 1.0f;
  late.release = 0.0f;
  setup.notes = {late};
  sw::AudioClip loop = SoundClipBank::Render(setup, true, "loop");
  ASSERT_EQ(loop.samples().size(), 8000u);
  float startEnergy = 0;
  for (int i = 0; i < 1000; ++i) startEnergy += std::fabs(loop.samples()[i]);
  EXPECT_GT(startEnergy, 10.0f) << "the last 0.2 s of the note play at the loop's start";

  sw::AudioClip once = SoundClipBank::Render(setup, false, "once");
  float onceStart = 0;
  for (int i = 0; i < 1000; ++i) onceStart += std::fabs(once.samples()[i]);
  // Exact zero is right here: the note starts at sample 6400, and a one-shot drops the spill.
  EXPECT_EQ(onceStart, 0.0f);
}

TEST(SoundClipBankTest, UnknownWaveformIsNamedAndPlayedAsASine) {
  SynthClipSetup setup;
  SynthNote note;
  note.waveform = "sqare";
  setup.notes = {note};
  sw::ScopedLogCapture capture;
  sw::AudioClip clip = SoundClipBank::Render(setup, false, "Typo");
  EXPECT_TRUE(capture.Contains("sound Typo, notes[0].waveform: unknown waveform \"sqare\""));
  EXPECT_GT(clip.Peak(), 0.1f);
}

}  // namespace
