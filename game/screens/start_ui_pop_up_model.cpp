/*
 * Carries out what the start screen's buttons ask for, mostly by passing it on to the wallet and
 * the managers. Both upgrades go through TryBuy, which works on an Upgrade record: Left and Right
 * fill one in with wallet methods and with pointers to this model's own flag and counter. Levels
 * and prices are not stored but worked out from the wallet's boost at each call, so a purchase
 * moves both at once. Ad rewards arrive in callbacks that hold a Ref to the model, check it again,
 * and raise OnAdGranted after granting.
 */
#include "game/screens/start_ui_pop_up_model.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "engine/core/log.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/ui/pop_up_manager.h"

namespace {

constexpr const char* kStartUnitItem = "start_unit";
constexpr const char* kIncomeItem = "income";
constexpr const char* kMoneyMethod = "money";
constexpr const char* kAdsMethod = "watching ads";

// Shows a rewarded ad; without the ads manager there is no ad to show, which
// the player hears about as about any ad that is not ready.
void ShowRewardedAd(std::function<void()> onSuccess) {
  if (OrloStuffManager* ads = OrloStuffManager::Instance()) {
    ads->ShowRewardedAd(std::move(onSuccess), OrloStuffManager::VideoNotReady());
  } else {
    // VideoNotReady returns the callback, and the second pair of parentheses runs it at once.
    OrloStuffManager::VideoNotReady()();
  }
}

// The count sent is the one before this purchase, since TryBuy raises it only after reporting: the
// first upgrade on a side reports 0.
void ReportUpgrade(const char* item, const char* method, int price, int upgradesAmmount) {
  if (OrloStuffManager* ads = OrloStuffManager::Instance())
    ads->OnUpgradeItem(item, method, static_cast<float>(price), upgradesAmmount);
}

}  // namespace

// One side of the screen: which boost it raises, with what step and price,
// and which once-per-screen flag and counter are its own.
struct StartUIPopUpModel::Upgrade {
  const char* item;
  int step;
  int basePrice;
  // Pointers to members let one TryBuy read and raise either boost, whichever wallet it is given.
  int (PlayerWallet::*boost)() const;
  void (PlayerWallet::*addBoost)(int);
  // This and the counter point into the model itself, so a record must not outlive the model that
  // made it.
  bool* wasAd;
  int* upgradesAmmount;
};

// TryBuy tells the left side from the right by the address of wasSpeedLimitAD_, so this record
// must keep pointing at that flag.
StartUIPopUpModel::Upgrade StartUIPopUpModel::Left() {
  return {kStartUnitItem,
          startUnitsMod,
          startUnitsPriceMod,
          &PlayerWallet::StartUnitsBoost,
          &PlayerWallet::AddStartUnitsBoost,
          &wasSpeedLimitAD_,
          &leftUpgradeAmmount_};
}

StartUIPopUpModel::Upgrade StartUIPopUpModel::Right() {
  return {kIncomeItem,
          incomeMod,
          incomePriceMod,
          &PlayerWallet::IncomeBoost,
          &PlayerWallet::AddIncomeBoost,
          &wasStartSpeedAD_,
          &rightUpgradeAmmount_};
}

PlayerWallet* StartUIPopUpModel::CachedWallet() {
  PlayerManager* player = PlayerManager::Instance();
  return player ? &player->Wallet() : nullptr;
}

void StartUIPopUpModel::StartGame() {
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->StartLvlGame(sourceName_, wasBoostUnitsAD_, wasReset_);
}

// Whole division drops a partial step: a boost of 7 with a step of 2 is level 3.
int StartUIPopUpModel::UpgradeLvl(int boost, int step) { return step == 0 ? 0 : boost / step; }

int StartUIPopUpModel::UpgradePrice(int basePrice, int lvl) {
  // A price past the integer range would wrap to a negative one that any
  // balance affords and that pays the player: it stops at the limit instead.
  const int64_t price = static_cast<int64_t>(basePrice) * (static_cast<int64_t>(lvl) + 1);
  // Base 40 at level 2 costs 120. Base 50 at level 49,999,999 would be 2,500,000,000 and is cut to
  // 2,147,483,647. The product of two ints fits in 64 bits, so it cannot overflow before the
  // clamp.
  return static_cast<int>(std::clamp<int64_t>(price, INT_MIN, INT_MAX));
}

// Without a wallet the level is 0, so the price getter still gives the plain base price.
int StartUIPopUpModel::GetFirstUpgradeLvl() const {
  const PlayerWallet* wallet = CachedWallet();
  return wallet ? UpgradeLvl(wallet->StartUnitsBoost(), startUnitsMod) : 0;
}

int StartUIPopUpModel::GetSecondUpgradeLvl() const {
  const PlayerWallet* wallet = CachedWallet();
  return wallet ? UpgradeLvl(wallet->IncomeBoost(), incomeMod) : 0;
}

int StartUIPopUpModel::GetFirstUpgradePrice() const { return UpgradePrice(startUnitsPriceMod, GetFirstUpgradeLvl()); }

int StartUIPopUpModel::GetSecondUpgradePrice() const { return UpgradePrice(incomePriceMod, GetSecondUpgradeLvl()); }

bool StartUIPopUpModel::CanPlayerBuyFirstUpgrade() const {
  const PlayerWallet* wallet = CachedWallet();
  return wallet && wallet->CanAfford(GetFirstUpgradePrice());
}

bool StartUIPopUpModel::CanPlayerBuySecondUpgrade() const {
  const PlayerWallet* wallet = CachedWallet();
  return wallet && wallet->CanAfford(GetSecondUpgradePrice());
}

void StartUIPopUpModel::TryBuyLeftUpgrade() { TryBuy(Left()); }

void StartUIPopUpModel::TryBuyRightUpgrade() { TryBuy(Right()); }

// Coins come first, and the ad is offered only when they do not reach.
void StartUIPopUpModel::TryBuy(const Upgrade& upgrade) {
  PlayerWallet* wallet = CachedWallet();
  if (!wallet) return;
  // Level and price are read before the boost is raised. With step 2, base 40 and a boost of 4,
  // the level is 2 and the price 120; afterwards the boost is 6 and the next price 160.
  const int lvl = UpgradeLvl((wallet->*upgrade.boost)(), upgrade.step);
  const int price = UpgradePrice(upgrade.basePrice, lvl);
  if (wallet->CanAfford(price)) {
    (wallet->*upgrade.addBoost)(upgrade.step);
    // The coins go after the boost is in, so a redraw set off by the coin change already reads the
    // new level and price.
    wallet->AddCoins(-price);
    ReportUpgrade(upgrade.item, kMoneyMethod, price, *upgrade.upgradesAmmount);
    ++*upgrade.upgradesAmmount;
    return;
  }
  // The flag is set only when a reward is granted, so an ad that pays nothing leaves the offer
  // open.
  if (*upgrade.wasAd) return;
  // The reward may come frames later, over the ad's own screen: it reads
  // this side again then, and grants nothing if the screen is gone.
  const bool left = upgrade.wasAd == &wasSpeedLimitAD_;
  // The callback keeps this Ref and the side, not the Upgrade, whose raw pointers would dangle
  // once the model is gone.
  sw::Ref<StartUIPopUpModel> self(this);
  ShowRewardedAd([self, left] {
    if (!self) return;
    Upgrade granted = left ? self->Left() : self->Right();
    // Two presses may each have asked for an ad before the first one paid; only the first reward
    // counts.
    if (*granted.wasAd) return;
    PlayerWallet* current = CachedWallet();
    // Leaving here, before the flag is set, keeps the offer open when there is no wallet to
    // credit.
    if (!current) return;
    *granted.wasAd = true;
    (current->*granted.addBoost)(granted.step);
    ReportUpgrade(granted.item, kAdsMethod, 0, *granted.upgradesAmmount);
    ++*granted.upgradesAmmount;
    // No coins move on this path, so the view learns of the new level through this event.
    self->OnAdGranted.Raise();
  });
}

void StartUIPopUpModel::TryOneRunUnitsBoost() {
  if (wasBoostUnitsAD_) return;
  sw::Ref<StartUIPopUpModel> self(this);
  ShowRewardedAd([self] {
    // Checked again because the flag may have been set since the press.
    if (!self || self->wasBoostUnitsAD_) return;
    self->wasBoostUnitsAD_ = true;
    PlayerManager* player = PlayerManager::Instance();
    if (PlayerBall* ball = player ? player->CurrentPlayer() : nullptr) {
      ball->AddBalls(self->unitsBoostMod);
    } else {
      sw::Log::Warning("[START] No player ball to take the units boost");
    }
    self->OnAdGranted.Raise();
  });
}

void StartUIPopUpModel::ShowSkinsShop() {
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowShopPopUp();
}

void StartUIPopUpModel::ShowSettingsPopUp() {
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowSettingsPopUp();
}

void StartUIPopUpModel::ToggleVibrationsState() {
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->SetVibrationState(!haptics->IsVibrationEnabled());
}

void StartUIPopUpModel::ToggleAudioState() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetAudioMute(!audio->IsAudioMute());
}

bool StartUIPopUpModel::IsVibrationsEnabled() const {
  const HapticsManager* haptics = HapticsManager::Instance();
  // A missing manager reads as switched off, here and for the sound.
  return haptics && haptics->IsVibrationEnabled();
}

bool StartUIPopUpModel::IsAudioEnabled() const {
  const AudioManager* audio = AudioManager::Instance();
  return audio && !audio->IsAudioMute();
}

int StartUIPopUpModel::GetCurrentLvlNo() const {
  const PlayerWallet* wallet = CachedWallet();
  return wallet ? wallet->CurrentLvlNo() : 1;
}
