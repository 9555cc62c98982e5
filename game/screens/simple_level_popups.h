// The level cycle's three popups in their plain form: a start panel with the
// level caption and PLAY, a win panel with NEXT, a lose panel with TRY AGAIN.
// Each runs the level-flow step its button stands for and closes itself.
// The full screens (upgrades, rewards, ads) replace them on the same
// templates.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ui/pop_up_manager.h"

namespace sw {
class Button;
class Text;
}  // namespace sw

class SimpleLevelPopup : public sw::Component, public IPopUpRequestReceiver {
 public:
  sw::Ref<sw::Button> button;  // set by the template
  sw::Ref<sw::Text> caption;
  void OnPopUpRequested(const PopUpRequest& request) override { request_ = request; Refresh(); }
  /// What the button does; then the popup closes.
  virtual void Confirm() = 0;
  const PopUpRequest& Request() const { return request_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void Refresh() {}
  void Close();

  PopUpRequest request_;

 private:
  sw::ScopedConnection click_;
};

/// "LEVEL N" and PLAY: starts the run with the source it was shown for.
class SimpleStartPopup : public SimpleLevelPopup {
 public:
  void Confirm() override;

 protected:
  void Refresh() override;
};

/// LEVEL COMPLETE and NEXT: the next level, then the start popup.
class SimpleWinPopup : public SimpleLevelPopup {
 public:
  void Confirm() override;
};

/// TRY AGAIN: the same level again, then the start popup.
class SimpleLosePopup : public SimpleLevelPopup {
 public:
  void Confirm() override;
};
