// What the start screen shows: the coins, the level, the two upgrades with
// their level and price (or their ad look), the units-boost offer and the
// state of the vibration and sound switches. It redraws on every coin
// change, switch change, language change and game reset while it is shown.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/screens/start_shop_button.h"
#include "game/screens/start_ui_pop_up_model.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_buttons.h"

class StartUIPopUpView : public PopUpView {
 public:
  // Template data.
  sw::Ref<sw::Text> playerCoinsText;
  std::string priceTextFormat = "{0}";
  std::string lvlTextFormat = "Lvl {0}";  // the text of its key takes over where there is one
  sw::Ref<StartShopButton> leftButton;
  sw::Ref<sw::Text> leftPrice;
  sw::Ref<sw::Text> leftLvlText;
  sw::Ref<StartShopButton> rightButton;
  sw::Ref<sw::Text> rightPrice;
  sw::Ref<sw::Text> rightLvlText;
  sw::Ref<sw::UIImage> vibrationButton;  // the button's picture
  sw::Sprite vibrationOnTex;
  sw::Sprite vibrationOffTex;
  sw::Ref<sw::UIImage> audioButton;
  sw::Sprite audioOnTex;
  sw::Sprite audioOffTex;
  sw::Ref<sw::Text> lvlCaptionText;      // "LEVEL N"
  sw::Ref<ButtonBase> unitsBoostButton;  // dims once the boost was taken
  sw::Ref<sw::Text> unitsBoostText;      // "+N UNITS"
  sw::Ref<ButtonBase> leftBuyButton;     // dim when neither coins nor an ad can buy them
  sw::Ref<ButtonBase> rightBuyButton;

  sw::Text* PlayerCoinsText() const { return playerCoinsText.Get(); }
  const std::string& PriceTextFormat() const { return priceTextFormat; }
  const std::string& LvlTextFormat() const { return lvlTextFormat; }
  StartShopButton* LeftButton() const { return leftButton.Get(); }
  sw::Text* LeftPrice() const { return leftPrice.Get(); }
  sw::Text* LeftLvlText() const { return leftLvlText.Get(); }
  StartShopButton* RightButton() const { return rightButton.Get(); }
  sw::Text* RightPrice() const { return rightPrice.Get(); }
  sw::Text* RightLvlText() const { return rightLvlText.Get(); }
  sw::UIImage* VibrationButton() const { return vibrationButton.Get(); }
  sw::Sprite VibrationOnTex() const { return vibrationOnTex; }
  sw::Sprite VibrationOffTex() const { return vibrationOffTex; }
  sw::UIImage* AudioButton() const { return audioButton.Get(); }
  sw::Sprite AudioOnTex() const { return audioOnTex; }
  sw::Sprite AudioOffTex() const { return audioOffTex; }
  StartUIPopUpModel* CurrentModel() const { return currentModel_.Get(); }

  /// Caches the model and draws everything.
  void Initialize() override;
  void AttachEvents() override;
  void DettachEvents() override;

  void RefreshAll();
  void RefreshUpgradeButtons();
  void RefreshCoins(int coins);
  void RefreshVibrationButton(bool isEnabled);
  void RefreshAudioButton(bool isEnabled);
  void RefreshLvlCaption();
  void RefreshUnitsBoost();

  /// `format` with its "{0}" replaced by `value` (appended when there is none).
  static std::string FormatNumber(const std::string& format, int value);

 private:
  StartUIPopUpModel* Model();
  void RefreshUpgrade(StartShopButton* button, ButtonBase* buy, sw::Text* price, sw::Text* lvlText, bool canBuy,
                      int priceValue, int lvl, bool adUsed);

  sw::Ref<StartUIPopUpModel> currentModel_;
  sw::ScopedConnection coins_;
  sw::ScopedConnection vibration_;
  sw::ScopedConnection volume_;
  sw::ScopedConnection reset_;
  sw::ScopedConnection language_;
  sw::ScopedConnection lvlNo_;
  sw::ScopedConnection adGranted_;
};
