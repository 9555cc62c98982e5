/*
 * Sends a label to the audio manager, looked up at each play; the button version finds its button
 * in Awake and listens for clicks only while enabled.
 */
#include "game/services/ui_audio_trigger.h"

#include "engine/core/game_object.h"
#include "game/services/audio_manager.h"

void UIAudioTrigger::PlayAudio() {
  if (AudioManager* manager = AudioManager::Instance()) manager->PlayAudioSoundByLabel(label);
}

void UIButtonAudioTrigger::Awake() { btnReference_ = GetComponent<sw::Button>(); }

void UIButtonAudioTrigger::OnEnable() {
  if (sw::Button* button = btnReference_.Get()) click_ = button->onClick.Subscribe([this] { PlayAudio(); });
}

void UIButtonAudioTrigger::OnDisable() { click_.Disconnect(); }
