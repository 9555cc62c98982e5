#include "game/services/sound_element.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/services/audio_manager.h"
#include "game/services/sound_clip_bank.h"

sw::Templates::Builder SoundElement::BuilderOf(const SoundTemplate& sound) {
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
  if (sound) sound->SetVolume(volume);
}

void SoundElement::PlayOneShotAudio() {
  if (!sound) return;
  AudioManager* manager = AudioManager::Instance();
  float target = manager ? manager->Volume() : 0.0f;
  sw::Tweens::Kill(this);  // a fade still running would fight the new one
  if (isFade) {
    sound->SetVolume(0.0f);
    sound->Play();
    FadeTo(target, FADE_IN_S, false);
  } else {
    sound->SetVolume(target);
    sound->Play();
  }
}

void SoundElement::StopAudio() {
  if (!sound) return;
  if (isFade)
    FadeTo(0.0f, FADE_STOP_S, false);
  else
    sound->Stop();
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

void SoundElement::FadeTo(float target, float seconds, bool destroyAtEnd) {
  sw::Ref<sw::AudioSource> source = sound;
  sw::Tween tween = sw::Tween::To(
      this, [source] { return source ? source->volume() : 0.0f; },
      [source](float v) {
        if (source) source->SetVolume(v);
      },
      target, seconds);
  // Fades run on real time, so they finish while the game is paused.
  tween.SetUpdate(true).SetEase(sw::Ease::Linear);
  if (destroyAtEnd) {
    sw::Ref<sw::GameObject> self = gameObject();
    tween.OnComplete([self] {
      if (self) sw::Destroy(self.Get());
    });
  }
}
