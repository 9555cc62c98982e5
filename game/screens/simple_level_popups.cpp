/*
 * Connects a simple popup's buttons to the virtual Confirm and Cancel while it is attached, and
 * hands caption text to the view.
 */
#include "game/screens/simple_level_popups.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/constants.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"

void SimplePopUpView::SetCaption(const std::string& text) {
  if (caption) caption->SetText(text);
}

void SimpleLevelPopup::AttachEvents() {
  PopUpController::AttachEvents();
  if (button) click_ = button->onClick.Subscribe([this] { Confirm(); });
  if (cancelButton) cancel_ = cancelButton->onClick.Subscribe([this] { Cancel(); });
  // Last, so an override runs with the base attached and the buttons connected.
  Refresh();
}

void SimpleLevelPopup::DettachEvents() {
  PopUpController::DettachEvents();
  click_.Disconnect();
  cancel_.Disconnect();
}

void SimpleLevelPopup::SetCaption(const std::string& text) {
  if (auto* v = GetView<SimplePopUpView>()) v->SetCaption(text);
}
