/*
 * Plays one clip at the manager's volume times a fade level, with tweens moving that level. Play,
 * stop and destroy each kill the running fade before starting their own, so one fade at a time
 * drives the level.
 */
#include "game/services/sound_element.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/services/audio_manager.h"
#include "game/services/sound_clip_bank.h"

sw::Templates::Builder SoundElement::BuilderOf(const SoundTemplate& sound) {
  // Captures the template by value, so the builder does not depend on the caller's object. Awake
  // reads `sound` and playOnAwake, so it must not run before the fields below are filled.
  return [sound](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(sound.name, parent);
    auto* source = go->AddComponent<sw::AudioSource>();
    source->clip = SoundClipBank::ClipFor(sound);
    source->loop = sound.loop;
    auto* element = go->AddComponent<SoundElement>();
    element->sound = source;
    element->playOnAwake = sound.playOnAwake;
    element->isFade = sound.isFade;
    element->isExclusive = sound.isExclusive;
    return go;
  };
}

void SoundElement::Awake() {
  if (!sound) sound = GetComponent<sw::AudioSource>();
  if (playOnAwake) PlayOneShotAudio();
}

void SoundElement::OnEnable() {
  if (AudioManager* manager = AudioManager::Instance())
    volumeChanged_ = manager->OnVolumeChanged.Subscribe([this](float volume) { SetVolume(volume); });
}

void SoundElement::OnDisable() { volumeChanged_.Disconnect(); }

void SoundElement::SetVolume(float volume) {
  volume_ = volume;
  ApplyVolume();
}

void SoundElement::ApplyVolume() {
  // At volume 0.8 and halfway through a fade the clip plays at 0.4.
  if (sound) sound->SetVolume(volume_ * fadeLevel_);
}

void SoundElement::PlayOneShotAudio() {
  if (!sound) return;
  AudioManager* manager = AudioManager::Instance();
  // Read afresh because volume changes are not followed while disabled; without a manager the
  // sound is silent.
  volume_ = manager ? manager->Volume() : 0.0f;
  sw::Tweens::Kill(this);  // a fade still running would fight the new one
  fadeLevel_ = isFade ? 0.0f : 1.0f;
  ApplyVolume();
  sound->Play();
  if (isFade) FadeTo(1.0f, FADE_IN_S, false);
}

void SoundElement::StopAudio() {
  if (!sound) return;
  if (isFade) {
    sw::Tweens::Kill(this);  // the fade-out takes over from a fade-in still running
    FadeTo(0.0f, FADE_STOP_S, false);
  } else {
    sound->Stop();
  }
}

void SoundElement::DestroyAudio() {
  if (isFade && sound) {
    sw::Tweens::Kill(this);
    FadeTo(0.0f, FADE_DESTROY_S, true);
    return;
  }
  if (sound) sound->Stop();
  sw::Destroy(gameObject());
}

// Ties the tween to `this`, which is what Tweens::Kill(this) looks for. The callbacks hold a Ref
// instead of the bare pointer, as the element may be destroyed before the fade ends.
void SoundElement::FadeTo(float level, float seconds, bool destroyAtEnd) {
  sw::Ref<SoundElement> self = this;
  sw::Tween tween = sw::Tween::To(
      this, [self] { return self ? self->fadeLevel_ : 0.0f; },
      [self](float v) {
        if (!self) return;
        self->fadeLevel_ = v;
        self->ApplyVolume();
      },
      level, seconds);
  // Fades run on real time, so they finish while the game is paused.
  tween.SetUpdate(true).SetEase(sw::Ease::Linear);
  if (destroyAtEnd) {
    sw::Ref<sw::GameObject> object = gameObject();
    // The object may already have been destroyed from elsewhere by then, hence the check.
    tween.OnComplete([object] {
      if (object) sw::Destroy(object.Get());
    });
  }
}
