/*
 * Draws the start screen from the model and the wallet, and keeps it current through event
 * subscriptions. Initialize finds the model and draws once; AttachEvents subscribes and draws
 * again, and DettachEvents drops the subscriptions. Narrow events redraw only their own part,
 * while a reset, a language change or an ad reward goes through RefreshAll. The view computes no
 * prices or levels itself, and it skips widgets that the template left unset.
 */
#include "game/screens/start_ui_pop_up_view.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/core/constants.h"
#include "game/core/save_load_manager.h"
#include "game/localization/language_manager.h"
#include "game/localization/text_keys.h"
#include "game/player/player_manager.h"
#include "game/screens/start_shop_button.h"
#include "game/screens/start_ui_pop_up_model.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/ui/ui_buttons.h"

// Only the first "{0}" is replaced: "Lvl {0}" with 3 gives "Lvl 3", and a bare "Lvl " gives the
// same by appending.
std::string StartUIPopUpView::FormatNumber(const std::string& format, int value) {
  std::string text = format;
  const size_t at = text.find("{0}");
  if (at == std::string::npos) return text + std::to_string(value);
  text.replace(at, 3, std::to_string(value));
  return text;
}

// Looks the model up when the cached reference is empty, so a refresh does not depend on
// Initialize having run; it may still return null.
StartUIPopUpModel* StartUIPopUpView::Model() {
  if (!currentModel_) currentModel_ = GetModel<StartUIPopUpModel>();
  return currentModel_.Get();
}

void StartUIPopUpView::Initialize() {
  currentModel_ = GetModel<StartUIPopUpModel>();
  RefreshAll();
}

// Each manager is optional: one that is absent now is simply not listened to until the next
// AttachEvents. The handlers capture a bare this, so their connections must not outlast the view.
void StartUIPopUpView::AttachEvents() {
  if (PlayerWallet* wallet = StartUIPopUpModel::CachedWallet()) {
    // A new balance can change which upgrades are affordable, so the buttons are redrawn along
    // with the number.
    coins_ = wallet->OnCoinsChange.Subscribe([this](int coins) {
      RefreshCoins(coins);
      RefreshUpgradeButtons();
    });
    lvlNo_ = wallet->OnLvlNoChange.Subscribe([this](int) { RefreshLvlCaption(); });
  }
  if (HapticsManager* haptics = HapticsManager::Instance())
    vibration_ = haptics->OnVibrationStateChange.Subscribe([this](bool isOn) { RefreshVibrationButton(isOn); });
  if (AudioManager* audio = AudioManager::Instance())
    volume_ = audio->OnVolumeChanged.Subscribe([this](float) {
      // The volume passed in is ignored: the picture shows muted or not, which the model reads
      // from the audio manager.
      if (StartUIPopUpModel* model = Model()) RefreshAudioButton(model->IsAudioEnabled());
    });
  if (SaveLoadManager* saves = SaveLoadManager::Instance())
    reset_ = saves->OnResetCompleted.Subscribe([this] { RefreshAll(); });
  if (LanguageManager* language = LanguageManager::Instance())
    language_ = language->OnLanguageChange.Subscribe([this] { RefreshAll(); });
  if (StartUIPopUpModel* model = Model()) adGranted_ = model->OnAdGranted.Subscribe([this] { RefreshAll(); });
  // What changed while the screen was hidden behind the shop or the settings.
  RefreshAll();
}

void StartUIPopUpView::DettachEvents() {
  // A connection to a manager that is already gone disconnects as nothing.
  coins_.Disconnect();
  lvlNo_.Disconnect();
  vibration_.Disconnect();
  volume_.Disconnect();
  reset_.Disconnect();
  language_.Disconnect();
  adGranted_.Disconnect();
}

void StartUIPopUpView::RefreshAll() {
  StartUIPopUpModel* model = Model();
  if (!model) return;
  RefreshUpgradeButtons();
  // Without a wallet the screen shows 0 coins.
  const PlayerWallet* wallet = StartUIPopUpModel::CachedWallet();
  RefreshCoins(wallet ? wallet->Coins() : 0);
  RefreshVibrationButton(model->IsVibrationsEnabled());
  RefreshAudioButton(model->IsAudioEnabled());
  RefreshLvlCaption();
  RefreshUnitsBoost();
}

void StartUIPopUpView::RefreshUpgradeButtons() {
  StartUIPopUpModel* model = Model();
  if (!model) return;
  // The left side takes the model's "first" getters with WasSpeedLimitAD, the right side the
  // "second" ones with WasStartSpeedAD. Crossing them would dim the wrong button after an ad.
  RefreshUpgrade(leftButton.Get(), leftBuyButton.Get(), leftPrice.Get(), leftLvlText.Get(),
                 model->CanPlayerBuyFirstUpgrade(), model->GetFirstUpgradePrice(), model->GetFirstUpgradeLvl(),
                 model->WasSpeedLimitAD());
  RefreshUpgrade(rightButton.Get(), rightBuyButton.Get(), rightPrice.Get(), rightLvlText.Get(),
                 model->CanPlayerBuySecondUpgrade(), model->GetSecondUpgradePrice(), model->GetSecondUpgradeLvl(),
                 model->WasStartSpeedAD());
}

// Each widget is checked for null on its own, so a template may leave some of them out.
void StartUIPopUpView::RefreshUpgrade(StartShopButton* button, ButtonBase* buy, sw::Text* price, sw::Text* lvlText,
                                      bool canBuy, int priceValue, int lvl, bool adUsed) {
  // The look follows affordability alone, while pressing also depends on the ad below: a side that
  // is too dear but still has its ad stays pressable.
  if (button) button->RefreshView(canBuy);
  if (price) price->SetText(FormatNumber(priceTextFormat, priceValue));
  const std::string lvlFormat = LanguageManager::TextOr(text_keys::kUpgradeLvlFormat, lvlTextFormat);
  // Levels count from 0 in the model and from 1 on the screen: a boost of 4 with a step of 2 is
  // level 2 and reads "Lvl 3" in the default format.
  if (lvlText) lvlText->SetText(FormatNumber(lvlFormat, lvl + 1));
  // Neither affordable nor on offer for an ad any more: a press would do nothing.
  if (buy) buy->SetInteractable(canBuy || !adUsed);
}

void StartUIPopUpView::RefreshCoins(int coins) {
  if (playerCoinsText) playerCoinsText->SetText(std::to_string(coins));
}

void StartUIPopUpView::RefreshVibrationButton(bool isEnabled) {
  if (vibrationButton) vibrationButton->sprite = isEnabled ? vibrationOnTex : vibrationOffTex;
}

void StartUIPopUpView::RefreshAudioButton(bool isEnabled) {
  if (audioButton) audioButton->sprite = isEnabled ? audioOnTex : audioOffTex;
}

void StartUIPopUpView::RefreshLvlCaption() {
  StartUIPopUpModel* model = Model();
  // Both the caption and the model are needed, and nothing is drawn without either.
  if (!lvlCaptionText || !model) return;
  const std::string format = LanguageManager::TextOr(text_keys::kLevelFormat, Constants::UI_LVL_TEXT);
  lvlCaptionText->SetText(FormatNumber(format, model->GetCurrentLvlNo()));
}

void StartUIPopUpView::RefreshUnitsBoost() {
  StartUIPopUpModel* model = Model();
  if (!model) return;
  if (unitsBoostText) {
    const std::string format = LanguageManager::TextOrEnglish(text_keys::kUnitsBoostFormat);
    unitsBoostText->SetText(FormatNumber(format, model->UnitsBoostMod()));
  }
  // The flag turns true when the reward is granted, not at the press, so the button stays live
  // while an ad is pending.
  if (unitsBoostButton) unitsBoostButton->SetInteractable(!model->WasBoostUnitsAD());
}
