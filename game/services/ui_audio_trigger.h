// Components that play a sound label without code: on a button click, or
// every time their object is enabled (panels, the win screen).
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "game/services/audio_container_settings.h"

class UIAudioTrigger : public sw::Component {
 public:
  AudioLabel label = AudioLabel::UI_BUTTON_CLICK;
  /// Plays `label` through the audio manager; nothing while there is none.
  void PlayAudio();
};

/// Plays its label on every click of the button on its own object.
class UIButtonAudioTrigger : public UIAudioTrigger {
 public:
  sw::Button* BtnReference() const { return btnReference_.Get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  sw::Ref<sw::Button> btnReference_;
  sw::ScopedConnection click_;
};

/// Plays its label every time it is enabled.
class UIOnEnableAudioTrigger : public UIAudioTrigger {
 protected:
  void OnEnable() override { PlayAudio(); }
};
