/*
 * Mixes playing clips into a stereo buffer from a fixed pool of voices. Play fills a slot and
 * hands out its index and generation; later calls go through Find, which turns an outdated handle
 * into a null voice. Mix advances each active voice frame by frame and frees its slot when the
 * clip or a fade-out ends. One mutex guards clips, voices and master volume, because control calls
 * and Mix may come from different threads.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace sw {

Mixer::Mixer(int sampleRate, int maxVoices) : sampleRate_(sampleRate), voices_(std::max(1, maxVoices)) {}

ClipId Mixer::AddClip(AudioClip clip) {
  std::lock_guard lock(mutex_);
  // Voices keep raw clip pointers, so each clip sits in its own allocation and stays put when the
  // vector grows.
  clips_.push_back(std::make_unique<AudioClip>(std::move(clip)));
  return static_cast<ClipId>(clips_.size() - 1);
}

const AudioClip* Mixer::Clip(ClipId id) const {
  std::lock_guard lock(mutex_);
  return id >= 0 && id < static_cast<int>(clips_.size()) ? clips_[id].get() : nullptr;
}

int Mixer::ClipCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(clips_.size());
}

Mixer::Voice* Mixer::Find(VoiceHandle h) {
  if (!h || h.index >= voices_.size()) return nullptr;
  Voice& v = voices_[h.index];
  // The generation check keeps a handle to an ended sound from controlling the sound that took
  // over its slot.
  return v.active && v.generation == h.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceHandle h) const { return const_cast<Mixer*>(this)->Find(h); }

VoiceHandle Mixer::Play(ClipId id, const PlayOptions& options) {
  std::lock_guard lock(mutex_);
  if (id < 0 || id >= static_cast<int>(clips_.size()) || clips_[id]->samples().empty()) return {};
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.active) {
      slot = &v;
      break;
    }
  if (!slot) {
    for (Voice& v : voices_)
      if (!v.loop && (!slot || v.startOrder < slot->startOrder)) slot = &v;
    if (!slot) return {};
  }
  // Read before the slot is reset, so the count carries on. Wrapping to 0 skips to 1, since a
  // handle with generation 0 means no voice.
  uint32_t generation = slot->generation + 1;
  if (generation == 0) generation = 1;
  *slot = Voice{};
  slot->clip = clips_[id].get();
  slot->generation = generation;
  slot->startOrder = ++startCounter_;
  slot->volume = std::clamp(options.volume, 0.0f, 1.0f);
  slot->fadeTarget = slot->volume;
  slot->pitch = std::clamp(options.pitch, 0.05f, 8.0f);
  slot->pan = std::clamp(options.pan, -1.0f, 1.0f);
  slot->loop = options.loop;
  slot->active = true;
  return {static_cast<uint32_t>(slot - voices_.data()), generation};
}

void Mixer::Stop(VoiceHandle h) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(h)) v->active = false;
}

void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) v.active = false;
}

bool Mixer::IsPlaying(VoiceHandle h) const {
  std::lock_guard lock(mutex_);
  return Find(h) != nullptr;
}

void Mixer::SetVolume(VoiceHandle h, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(h)) {
    // Setting the volume directly cancels a running fade, along with the stop it may have had at
    // its end.
    v->volume = v->fadeTarget = std::clamp(volume, 0.0f, 1.0f);
    v->fadeStep = 0;
    v->stopAfterFade = false;
  }
}

float Mixer::Volume(VoiceHandle h) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(h);
  return v ? v->volume : 0.0f;
}

void Mixer::Fade(VoiceHandle h, float target, float seconds, bool stopAtEnd) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(h);
  if (!v) return;
  v->fadeTarget = std::clamp(target, 0.0f, 1.0f);
  v->stopAfterFade = stopAtEnd;
  // A fade from 1 to 0 over 2 seconds at 44100 Hz gives 88200 samples and a step of -1/88200. Zero
  // seconds, or a voice already at the target, finishes at once below.
  float samples = std::max(1.0f, seconds * sampleRate_);
  v->fadeStep = (v->fadeTarget - v->volume) / samples;
  if (seconds <= 0 || v->fadeStep == 0) {
    v->volume = v->fadeTarget;
    v->fadeStep = 0;
    if (stopAtEnd) v->active = false;
  }
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

int Mixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(std::max(0, frames)) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    const std::vector<float>& s = v.clip->samples();
    const double length = static_cast<double>(s.size());
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mixer steps by 0.5.
    const double step = v.pitch * v.clip->sampleRate() / static_cast<double>(sampleRate_);
    // Equal-power pan.
    const float angle = (v.pan + 1.0f) * 0.25f * 3.14159265f;
    // The factor is the square root of 2, so pan 0 gives 1 on both sides, and pan -1 about 1.41
    // left and 0 right.
    const float left = std::cos(angle) * 1.41421356f, right = std::sin(angle) * 1.41421356f;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.loop) {
          v.active = false;
          break;
        }
        // Keeps the overshoot, so position 100.3 in a clip of 100 samples continues at 0.3 and the
        // loop stays in time.
        v.position = std::fmod(v.position, length);
      }
      size_t i = static_cast<size_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(i));
      // The last sample blends into the first when looping, otherwise into silence.
      float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      float sample = (s[i] + (next - s[i]) * frac) * v.volume * master_;
      out[f * 2] += sample * left;
      out[f * 2 + 1] += sample * right;
      v.position += step;
      if (v.fadeStep != 0) {
        v.volume += v.fadeStep;
        if ((v.fadeStep > 0 && v.volume >= v.fadeTarget) || (v.fadeStep < 0 && v.volume <= v.fadeTarget)) {
          v.volume = v.fadeTarget;
          v.fadeStep = 0;
          if (v.stopAfterFade) {
            v.active = false;
            break;
          }
        }
      }
    }
  }
  // Clamped only after all voices are summed, so loud voices can still cancel each other out.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sw
