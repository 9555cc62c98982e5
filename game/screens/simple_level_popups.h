// Plain stand-ins for the game's popups, on the popup framework: a titled
// panel with its buttons. The full screens replace them on the same
// templates.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_buttons.h"

namespace sw {
class Text;
}

class SimplePopUpModel : public PopUpModel {};

/// Writes the popup's caption.
class SimplePopUpView : public PopUpView {
 public:
  sw::Ref<sw::Text> caption;  // set by the template
  void SetCaption(const std::string& text);
};

/// A popup whose main button does what the popup stands for; the optional
/// second button cancels (closes).
class SimpleLevelPopup : public PopUpController {
 public:
  sw::Ref<ButtonBase> button;        // set by the template
  sw::Ref<ButtonBase> cancelButton;  // optional
  ButtonBase* MainButton() const { return button.Get(); }

  /// The main button's action; it ends by closing the popup.
  virtual void Confirm() { ClosePopUp(); }
  virtual void Cancel() { ClosePopUp(); }

  void AttachEvents() override;
  void DettachEvents() override;

 protected:
  void SetCaption(const std::string& text);
  virtual void Refresh() {}

 private:
  sw::ScopedConnection click_;
  sw::ScopedConnection cancel_;
};
