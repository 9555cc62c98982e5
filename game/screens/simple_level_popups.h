// Plain stand-ins for the game's popups, on the popup framework: a titled
// panel with its buttons. Start ("LEVEL N" and PLAY), win (NEXT) and lose
// (TRY AGAIN) run the level cycle; settings, shop, the special-skin screen
// and the wheel only close (the special-skin screen then asks for the win
// screen, as the real one does); the ten-level reward dialog runs its
// accept or cancel callback. The full screens replace them on the same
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

/// "LEVEL N" and PLAY: starts the run with the source it was shown for.
class SimpleStartPopup : public SimpleLevelPopup, public IStartUIPopUp {
 public:
  void Init(const std::string& sourceName, bool wasRestart) override;
  void Confirm() override;
  const std::string& Source() const { return source_; }
  bool WasRestart() const { return wasRestart_; }

 protected:
  void Refresh() override;

 private:
  std::string source_;
  bool wasRestart_ = false;
};

/// LEVEL COMPLETE and NEXT: the next level, then the start popup.
class SimpleWinPopup : public SimpleLevelPopup, public IWinUIPopUp {
 public:
  void Confirm() override;
};

/// TRY AGAIN: the same level again, then the start popup.
class SimpleLosePopup : public SimpleLevelPopup, public ILosePopUp {
 public:
  void Init(const std::string& sourceName) override { source_ = sourceName; }
  void Confirm() override;
  const std::string& Source() const { return source_; }

 private:
  std::string source_;
};

class SimpleSettingsPopup : public SimpleLevelPopup, public ISettingsPopUp {};
class SimpleShopPopup : public SimpleLevelPopup, public IShopPopUp {};
class SimpleWheelPopup : public SimpleLevelPopup, public IWheelPopUp {};

/// Leaving it shows the win screen.
class SimpleSpecialSkinPopup : public SimpleLevelPopup, public ISpecialSkinProgressPopUp {
 public:
  void Confirm() override;
};

/// OK runs the accept callback, CANCEL the cancel one; both then close.
class SimpleRewardPopup : public SimpleLevelPopup, public IInfoOkCancelPopUp {
 public:
  void SetData(std::function<void()> onAccept, std::function<void()> onCancel) override;
  void Confirm() override;
  void Cancel() override;

 private:
  std::function<void()> onAccept_;
  std::function<void()> onCancel_;
};
