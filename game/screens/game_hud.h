// The in-level HUD: coins, the current and the next level at the ends of a
// progress bar that fills as the crowd runs down the road, a refresh button
// that gives the level up, and a freeze button that the boss fight offers
// and a rewarded ad pays for. It sits in the game scene and is visible
// exactly from a level's start to its stop.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_screen.h"

namespace sw {
class Text;
class UIImage;
}  // namespace sw

class GameHudController : public UIController {
 public:
  /// Base set-up (model, then view), then follows the level's start and
  /// stop; hides the HUD until the first start.
  void Initialize() override;
  void GameStartHandler();
  void GameStopHandler();
  /// The refresh button: gives the level up ("refresh_level_button").
  void ResetLvl();
  /// The freeze button.
  void OnFreezEnemyClicked();

 protected:
  void OnDestroy() override;

 private:
  sw::ScopedConnection gameStart_;
  sw::ScopedConnection gameStop_;
};

class GameHudModel : public UIModel {
 public:
  /// A rewarded ad, then the boss of the current road freezes and the
  /// button goes; no ad: a toast and a report, and the button stays.
  void FreezEnemy();
};

class GameHudView : public UIView {
 public:
  // Template data.
  sw::Ref<sw::Text> coinsText;
  sw::Ref<sw::Text> currentLvlText;
  sw::Ref<sw::Text> nextLvlText;
  sw::Ref<sw::UIImage> fillProgressBar;
  sw::Ref<sw::GameObject> freezEnemyButton;

  sw::Text* CoinsText() const { return coinsText.Get(); }
  sw::Text* CurrentLvlText() const { return currentLvlText.Get(); }
  sw::Text* NextLvlText() const { return nextLvlText.Get(); }
  sw::UIImage* FillProgressBar() const { return fillProgressBar.Get(); }
  sw::GameObject* FreezEnemyButton() const { return freezEnemyButton.Get(); }
  /// Cached when a level starts.
  PlayerManager* CachedManager() const { return cachedManager_.Get(); }
  float RoadLenght() const { return roadLenght_; }

  /// A level starts: every text from the wallet, the road's length cached,
  /// the freeze button hidden.
  void GameStart();
  void AttachEvents() override;
  void DettachEvents() override;
  void OnCoinsChangedHandler(int coins);
  void OnFreezEnemyRequestHandler();
  void HideFreezButton();
  /// The bar's fill: the player's distance from the start over the road's length.
  void RefreshProgress();

 protected:
  void Update() override { RefreshProgress(); }

 private:
  sw::Ref<PlayerManager> cachedManager_;
  float roadLenght_ = 0.0f;
  sw::ScopedConnection coinsChange_;
  sw::ScopedConnection freezRequest_;
};
