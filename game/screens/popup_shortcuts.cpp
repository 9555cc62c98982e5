/*
 * Turns a Submit or Back press into one act on whatever is in front: a full-screen ad, else the
 * overlap popup, else the current popup. Submit imitates a tap on the popup's button; Back closes
 * the popup or, with none open during a run, shows the settings and stops game time. Resume undoes
 * that pause when the settings close or this component is disabled.
 */
#include "game/screens/popup_shortcuts.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/sdk/ad_screen.h"
#include "engine/ui/pointer_events.h"
#include "game/player/player_manager.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_buttons.h"

void PopUpShortcuts::OnEnable() {
  pressed_ = sw::Actions::OnPressed().Subscribe([this](sw::Action action) { Handle(action); });
}

void PopUpShortcuts::OnDisable() {
  pressed_.Disconnect();
  Resume();
}

bool PopUpShortcuts::Handle(sw::Action action) {
  if (sw::sdk::AdScreen* ad = sw::Listed<sw::sdk::AdScreen>::FirstActive()) {
    // An ad that may not close yet swallows the press, so the popups beneath it do not react.
    if (!ad->canClose()) return false;
    ad->PressClose();
    return true;
  }
  PopUpManager* popups = PopUpManager::Instance();
  if (!popups) return false;
  PopUpController* top = popups->OverlapPopUp() ? popups->OverlapPopUp() : popups->CurrentPopUp();
  return action == sw::Action::Submit ? Submit(top) : Back(top);
}

bool PopUpShortcuts::Submit(PopUpController* top) {
  ButtonBase* button = top ? top->SubmitButton() : nullptr;
  if (!button || !button->isActiveAndEnabled()) return false;
  // A tap of the primary button: the same press look, callbacks and reset.
  sw::PointerEventData tap;
  tap.button = sw::PointerButton::Left;
  tap.pointerPress = button->gameObject();
  button->OnPointerDown(tap);
  button->OnPointerClick(tap);
  return true;
}

bool PopUpShortcuts::Back(PopUpController* top) {
  if (top) {
    if (!top->closeOnBack) return false;
    top->OnBackPressed();
    return true;
  }
  PlayerManager* players = PlayerManager::Instance();
  PopUpManager* popups = PopUpManager::Instance();
  if (!players || !players->IsGameStarted() || !popups) return false;
  popups->ShowSettingsPopUp();
  PopUpController* settings = popups->CurrentPopUp();
  if (!settings) return false;
  pause_ = settings;
  paused_ = true;
  // Read before the zero is set, so a run at scale 0.5 resumes at 0.5.
  timeScaleBeforePause_ = sw::Time::timeScale();
  sw::Time::SetTimeScale(0.0f);
  pauseClosed_ = settings->OnPopUpClose.Subscribe([this] { Resume(); });
  return true;
}

void PopUpShortcuts::Resume() {
  // Both the close event and OnDisable come here; without the flag a call with no pause would
  // write an old time scale.
  if (!paused_) return;
  paused_ = false;
  pauseClosed_.Disconnect();
  pause_ = nullptr;
  sw::Time::SetTimeScale(timeScaleBeforePause_);
}
