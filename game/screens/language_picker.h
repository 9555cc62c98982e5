// The language row of the settings popup: one button per language the game
// has texts for (PL, EN, DE, FR); the current one is lit. A press switches
// every label at once and keeps the choice for the next start.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/localization/language_manager.h"

namespace sw {
class UIImage;
}
class ButtonBase;

class LanguagePicker : public sw::Component {
 public:
  struct Choice {
    Language language;
    sw::Ref<ButtonBase> button;
    sw::Ref<sw::UIImage> face;
  };
  std::array<Choice, 4> choices{};  // set by the template

  /// Lights the current language's button.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<sw::ScopedConnection> connections_;
};
