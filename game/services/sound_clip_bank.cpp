/*
 * Synthesises a recipe's notes one by one, adds them into a single buffer at their start times and
 * lowers the result if it is too loud. ClipFor runs this on the first request for a template name
 * and keeps the mixer's id in a map shared by the whole program. The name alone is the key, so a
 * second template with the same name gets the first one's clip.
 */
#include "game/services/sound_clip_bank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace {

// Without a match `out` stays untouched, so ParamsOf goes on with the waveform ClipParams starts
// with.
bool ParseWaveform(const std::string& text, sw::Waveform& out) {
  static const std::pair<const char*, sw::Waveform> names[] = {{"sine", sw::Waveform::Sine},
                                                               {"square", sw::Waveform::Square},
                                                               {"triangle", sw::Waveform::Triangle},
                                                               {"saw", sw::Waveform::Saw},
                                                               {"noise", sw::Waveform::Noise}};
  for (auto& [name, wave] : names)
    if (text == name) {
      out = wave;
      return true;
    }
  return false;
}

sw::ClipParams ParamsOf(const SynthNote& note, const std::string& soundName, size_t index) {
  sw::ClipParams p;
  if (!ParseWaveform(note.waveform, p.waveform))
    sw::Log::Error("Settings/AudioContainerSettings: sound " + soundName + ", notes[" + std::to_string(index) +
                   "].waveform: unknown waveform \"" + note.waveform + "\"; playing a sine");
  p.frequency = note.frequency;
  p.frequencyEnd = note.frequencyEnd;
  p.duration = note.duration;
  p.attack = note.attack;
  p.decay = note.decay;
  p.sustain = note.sustain;
  p.release = note.release;
  p.noise = note.noise;
  p.dutyCycle = note.dutyCycle;
  p.vibratoDepth = note.vibratoDepth;
  p.vibratoRate = note.vibratoRate;
  p.volume = note.volume;
  p.seed = static_cast<uint32_t>(note.seed);
  return p;
}

}  // namespace

sw::AudioClip SoundClipBank::Render(const SynthClipSetup& setup, bool loop, const std::string& name) {
  const int rate = std::clamp(setup.sampleRate, 8000, 96000);
  std::vector<sw::AudioClip> notes;
  std::vector<size_t> offsets;
  size_t end = 0;
  for (size_t i = 0; i < setup.notes.size(); ++i) {
    const SynthNote& note = setup.notes[i];
    notes.push_back(sw::AudioClip::Synthesize(ParamsOf(note, name, i), rate));
    // Start time in samples: 0.5 s at a rate of 44100 gives 22050. Negative times start at 0.
    offsets.push_back(static_cast<size_t>(std::clamp(note.at, 0.0f, 60.0f) * rate));
    end = std::max(end, offsets.back() + notes.back().samples().size());
  }
  // A positive length in the setup wins over the notes' own end, and is capped at 60 s.
  const size_t length = setup.length > 0 ? static_cast<size_t>(std::min(setup.length, 60.0f) * rate) : end;
  std::vector<float> mix(length, 0.0f);
  // A tiny positive length can round down to 0 samples, and the modulo below would then divide by
  // zero.
  if (length > 0) {
    for (size_t n = 0; n < notes.size(); ++n) {
      const std::vector<float>& s = notes[n].samples();
      for (size_t i = 0; i < s.size(); ++i) {
        size_t at = offsets[n] + i;
        // With a length of 1000, a 300-sample note starting at 900 has 200 samples left over: a
        // loop adds them at 0 to 199, a one-shot drops them.
        if (at >= length) {
          if (!loop) break;
          at %= length;  // a loop's tail continues at its start
        }
        mix[at] += s[i];
      }
    }
  }
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::fabs(v));
  const float limit = std::clamp(setup.peak, 0.05f, 1.0f);
  // Only ever turns the mix down: a peak of 2.0 with a limit of 0.5 scales by 0.25, while quieter
  // mixes keep their level.
  if (peak > limit)
    for (float& v : mix) v *= limit / peak;
  return sw::AudioClip::FromSamples(std::move(mix), rate, name);
}

namespace {

std::map<std::string, sw::ClipId>& Clips() {
  static std::map<std::string, sw::ClipId> clips;
  return clips;
}

}  // namespace

bool SoundClipBank::HasClip(const std::string& name) { return Clips().count(name) > 0; }

sw::ClipId SoundClipBank::ClipFor(const SoundTemplate& sound) {
  std::map<std::string, sw::ClipId>& clips = Clips();
  if (auto it = clips.find(sound.name); it != clips.end()) return it->second;
  sw::AudioClip clip = Render(sound.clip, sound.loop, sound.name);
  sw::ClipId id = clip.samples().empty() ? -1 : sw::Audio::mixer().AddClip(std::move(clip));
  // The -1 of an empty recipe is stored too, so it is not rendered again and HasClip reports true
  // for it.
  clips.emplace(sound.name, id);
  return id;
}
