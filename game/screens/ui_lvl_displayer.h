// UILvlDisplayer: a label that shows the player's current level ("LEVEL 4")
// wherever it is placed, following every change of the level number and
// every game reset.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/player/player_manager.h"

namespace sw {
class Text;
}

class UILvlDisplayer : public sw::Component {
 public:
  // Template data.
  sw::Ref<sw::Text> lvlText;
  std::string lvlTextFormat = "LEVEL {0}";

  sw::Text* LvlText() const { return lvlText.Get(); }
  const std::string& LvlTextFormat() const { return lvlTextFormat; }
  /// Cached on the first frame.
  PlayerManager* CachedManager() const;

  /// lvlText = lvlTextFormat with "{0}" replaced by `lvlNo`.
  void RefreshLvlText(int lvlNo);
  /// Shows the wallet's level after a game reset.
  void OnGameReset();

  /// `format` with every "{0}" replaced by `value`.
  static std::string FormatNumber(const std::string& format, int value);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowCurrentLvl();

  sw::Ref<PlayerManager> cachedManager_;
  sw::ScopedConnection lvlNoChange_;
  sw::ScopedConnection resetCompleted_;
};
