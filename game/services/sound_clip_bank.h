// Turns a sound template's clip recipe into a clip of the program's mixer,
// once per template name for the whole run (the mixer keeps its clips).
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "game/services/audio_container_settings.h"

class SoundClipBank {
 public:
  /// The mixer clip of `sound`, synthesised on first use; -1 for an empty recipe.
  static sw::ClipId ClipFor(const SoundTemplate& sound);
  /// The clip of a sound of that name was made already.
  static bool HasClip(const std::string& name);
  /// Renders a recipe into mono samples (no mixer involved). An unknown
  /// waveform is logged with the sound's name and played as a sine.
  static sw::AudioClip Render(const SynthClipSetup& setup, bool loop, const std::string& name);
};
