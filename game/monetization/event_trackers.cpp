#include "game/monetization/event_trackers.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/ui/ui_buttons.h"

void ButtonClickEventTracker::OnEnable() {
  auto notify = [this] {
    if (OrloStuffManager* manager = OrloStuffManager::Instance()) manager->OnButtonClickNotify(screenName, buttonName);
  };
  // The game's animated buttons and the toolkit's plain one both count.
  if (auto* button = GetComponent<ButtonBase>())
    click_ = button->OnClick().Subscribe(notify);
  else if (auto* plain = GetComponent<sw::Button>())
    click_ = plain->onClick.Subscribe(notify);
}

void ButtonClickEventTracker::OnDisable() { click_.Disconnect(); }

void UIAppearEventTracker::OnEnable() {
  if (OrloStuffManager* manager = OrloStuffManager::Instance()) manager->OnUIAppearNotify(screenName);
}
