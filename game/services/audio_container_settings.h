// The game's sounds by label and the ambient track of each scene: the
// settings asset "Settings/AudioContainerSettings".
//
// A sound template is described here rather than registered as a builder:
// its name, its flags and the recipe of its clip (notes synthesised and
// mixed into one clip, see sound_clip_bank.h). SoundElement::BuilderOf turns
// it into the template the audio manager spawns.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"

/// Every sound the game plays by label; stored as its number in the asset.
enum class AudioLabel {
  UI_BUTTON_CLICK = 0,
  WIN = 1,
  COLLECT = 2,
  BARRIER = 3,
  WALL_BREAK = 4,
  DEATH = 5,
  PUNCH = 6,
  WHEEL_CLICK = 7,
  WHEEL_WIN = 8,
};

/// "COLLECT" for AudioLabel::COLLECT; the number for a value outside the list.
std::string AudioLabelName(AudioLabel label);

/// One synthesised note of a clip, placed `at` seconds into it.
struct SynthNote {
  float at = 0.0f;                // seconds from the clip's start
  std::string waveform = "sine";  // sine, square, triangle, saw, noise
  float frequency = 440.0f;       // Hz at the start
  float frequencyEnd = -1.0f;     // Hz at the end (glide); <= 0: none
  float duration = 0.2f;          // seconds, release included
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.08f;
  float noise = 0.0f;         // 0..1 white noise mixed in
  float dutyCycle = 0.5f;     // square wave
  float vibratoDepth = 0.0f;  // semitones
  float vibratoRate = 6.0f;   // Hz
  float volume = 0.8f;        // 0..1
  int seed = 1;               // noise stream
};
SW_FIELDS(SynthNote, at, waveform, frequency, frequencyEnd, duration, attack, decay, sustain, release, noise, dutyCycle,
          vibratoDepth, vibratoRate, volume, seed)

/// How a clip is made: its notes mixed together. With `length` > 0 the clip
/// lasts exactly that long and, for a loop, note tails that run past the end
/// wrap round to the start, so the loop has no seam.
struct SynthClipSetup {
  int sampleRate = 44100;
  float length = 0.0f;  // seconds; 0: up to the end of the last note
  float peak = 0.9f;    // the mix is scaled down when it is louder than this
  std::vector<SynthNote> notes;
};
SW_FIELDS(SynthClipSetup, sampleRate, length, peak, notes)

/// A sound template: a clip player with a few flags.
struct SoundTemplate {
  std::string name;          // the spawned copy is named <prefix><name>
  bool playOnAwake = true;   // play once as soon as the copy is created
  bool isFade = false;       // fade in when played, fade out when stopped or destroyed
  bool isExclusive = false;  // own copy per label, restarted on every request
  bool loop = false;         // the clip repeats (ambient tracks)
  SynthClipSetup clip;
};
SW_FIELDS(SoundTemplate, name, playOnAwake, isFade, isExclusive, loop, clip)

struct SingleAudio {
  AudioLabel label = AudioLabel::UI_BUTTON_CLICK;
  SoundTemplate audio;
};
SW_FIELDS(SingleAudio, label, audio)

struct SingleSceneAudio {
  std::string sceneName;  // an editor label only
  int sceneId = 0;        // the scene's build index
  SoundTemplate audio;
};
SW_FIELDS(SingleSceneAudio, sceneName, sceneId, audio)

struct AudioContainerSettings {
  using AudioLabel = ::AudioLabel;

  std::vector<SingleAudio> audioCollection;
  std::vector<SingleSceneAudio> sceneAudioCollection;

  /// The cached asset. When it cannot be read (the error names the file), an
  /// empty container whose lists count as missing, so lookups say so.
  static const AudioContainerSettings* Instance();

  /// The template of the first entry with that label, or null.
  const SoundTemplate* GetAudioElementByLabel(AudioLabel label) const;
  /// The template of the first entry with that scene ID, or null.
  const SoundTemplate* GetAudioElementBySceneId(int sceneId) const;

  /// The lists were never filled (the asset is missing or broken).
  bool listsMissing = false;
};
SW_FIELDS(AudioContainerSettings, audioCollection, sceneAudioCollection)
