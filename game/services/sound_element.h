// SoundElement: the component of a sound template and of its spawned copies.
// It plays its clip player at the audio manager's volume and follows every
// later volume change (mute included) while it is enabled.
//
// A fade never sets the volume itself: it moves a fade level from 0 to 1 (or
// back), and the clip plays at the current volume times that level. So a fade
// always runs toward the volume of the moment, and a mute during a fade
// silences the sound at once and keeps it silent.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/templates.h"
#include "game/services/audio_container_settings.h"

class SoundElement : public sw::Component {
 public:
  static constexpr float FADE_IN_S = 1.0f;
  static constexpr float FADE_STOP_S = 0.3f;
  static constexpr float FADE_DESTROY_S = 1.0f;

  sw::Ref<sw::AudioSource> sound;  // on the same object
  bool playOnAwake = false;
  bool isFade = false;
  bool isExclusive = false;

  /// The template of `sound`: an object named after it with a clip player and this component.
  static sw::Templates::Builder BuilderOf(const SoundTemplate& sound);

  /// The volume the element plays at (times the fade level while a fade runs).
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  /// 0..1: 1 when no fade holds the sound down.
  float FadeLevel() const { return fadeLevel_; }
  /// Plays the clip once at the manager's volume; with isFade from silence up to it over a second.
  void PlayOneShotAudio();
  /// Stops the clip; with isFade it only fades to silence (0.3 s).
  void StopAudio();
  /// Stops and destroys the object; with isFade after a one-second fade-out.
  void DestroyAudio();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FadeTo(float level, float seconds, bool destroyAtEnd);
  void ApplyVolume();
  sw::ScopedConnection volumeChanged_;
  float volume_ = 0.0f;
  float fadeLevel_ = 1.0f;
};
