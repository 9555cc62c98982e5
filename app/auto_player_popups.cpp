// The automatic player's hands on the screens: the popup on top is read
// through its role (game/ui/pop_up_roles.h) and its SubmitButton, never by
// its type, and pressed as a finger or Enter would; the ads are closed once
// they may be.
#include "app/auto_player.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/sdk/ad_screen.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/player/player_manager.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"
#include "game/ui/ui_buttons.h"

void AutoPlayer::PressAt(ButtonBase* button, const std::string& what) {
  auto* rect = button->gameObject()->GetComponent<sw::RectTransform>();
  if (!rect) return;
  sw::Vector2 corners[4];
  rect->GetWorldCorners(corners);
  const sw::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  sw::Log::Info("[AUTOPLAY] pressing " + what);
  if (hands == Hands::Keys) {
    pushPointer(centre, true);
    pushPointer(centre, false);
  } else {
    input_.Press(centre);
    input_.Release();
  }
  ++pointerPresses_;
  tapCooldown_ = 30;  // half a second: let the popup close and the next one appear
}

void AutoPlayer::PressEnter(const std::string& what) {
  sw::Log::Info("[AUTOPLAY] pressing Enter on " + what);
  SetKey(sw::Key::Return, true);
  enterDown_ = sw::Key::Return;  // up the next frame, as a finger on a key
  tapCooldown_ = 30;
}

void AutoPlayer::SetKey(sw::Key key, bool down) {
  if (!pushKey) return;
  pushKey(key, down);
  if (down) ++keyPresses_;
}

// Presses the button of an open level popup, as a finger (or Enter) would.
bool AutoPlayer::TapOpenPopup() {
  PopUpManager* popups = PopUpManager::Instance();
  PopUpController* popup = popups ? popups->CurrentPopUp() : nullptr;
  if (hands == Hands::Keys && popups && popups->OverlapPopUp()) popup = popups->OverlapPopUp();
  auto* start = dynamic_cast<IStartUIPopUp*>(popup);
  if (done_ && (start || sw::Time::time() - doneAt_ > 60.0f)) {
    sw::Log::Info("[AUTOPLAY] every level asked for is played: quitting");
    sw::Application::Quit();
    return false;
  }
  // The button that moves on (PLAY, TRY AGAIN, the special skin's continue
  // or "no thanks", the wheel's free spin then close, the ten-level reward's
  // OK) is the one Enter presses.
  ButtonBase* enter = popup ? popup->SubmitButton() : nullptr;
  ButtonBase* button = enter;
  // The win screen's plain reward shows after a while; before that a finger
  // takes the boosted one when ads are always there.
  if (auto* win = dynamic_cast<IWinUIPopUp*>(popup); win && (!button || !button->isActiveAndEnabled()) &&
                                                     sw::sdk::Sdk::adsMode() == sw::sdk::AdsMode::Ready &&
                                                     hands == Hands::Pointer)
    button = win->BoostButton();
  const bool byKey = hands == Hands::Keys && enter && enter->isActiveAndEnabled();
  if (!byKey && (!button || !button->isActiveAndEnabled())) {
    popupSeenFrames_ = 0;
    return false;
  }
  // Look at the popup for a moment, as a player would, before pressing.
  if (++popupSeenFrames_ < kReadFrames) return false;
  popupSeenFrames_ = 0;
  if (start && hands == Hands::Pointer && BuyUpgrade(*start)) return true;
  const std::string name = popup->gameObject()->name();
  if (byKey) {
    PressEnter(name);
    return true;
  }
  if (hands == Hands::Keys && (!pushPointer || done_)) {
    // After the last level the keys-only player ends its run rather than touch the pointer.
    if (!done_) sw::Log::Warning("[AUTOPLAY] " + name + " takes no key: the keys-only player stops here");
    sw::Application::Quit();
    return false;
  }
  PressAt(button, "the button of " + name);
  return true;
}

// Between levels: the upgrade the coins pay for, the cheaper first (turn
// about when they cost the same), as a player saving nothing would.
bool AutoPlayer::BuyUpgrade(const IStartUIPopUp& start) {
  PlayerManager* players = PlayerManager::Instance();
  if (!players || pendingPurchase_ > 0) return false;
  const PlayerWallet& wallet = players->Wallet();
  struct Offer {
    ButtonBase* button;
    int price;
    const char* name;
  };
  const IStartUIPopUp::UpgradeOffer units = start.StartUnitsUpgrade(), income = start.IncomeUpgrade();
  Offer offers[2] = {{units.button, units.price, "the start-units upgrade"},
                     {income.button, income.price, "the income upgrade"}};
  if (nextBuyRight_) std::swap(offers[0], offers[1]);
  const Offer* best = nullptr;
  for (const Offer& offer : offers) {
    if (!offer.button || !offer.button->isActiveAndEnabled() || offer.price <= 0 || !wallet.CanAfford(offer.price))
      continue;
    if (!best || offer.price < best->price) best = &offer;
  }
  if (!best) return false;
  pendingPurchase_ = best->price;
  nextBuyRight_ = !nextBuyRight_;
  PressAt(best->button, best->name + (" for " + std::to_string(best->price) + " coins"));
  return true;
}

// An ad covers the game: a player waits for the close button and taps it
// (with the keys: Enter closes it once it may be closed).
bool AutoPlayer::HandleOpenAd() {
  if (sw::sdk::AdScreen::OpenCount() == 0) return false;  // the look below walks the scene
  sw::sdk::AdScreen* ad = sw::FindObjectOfType<sw::sdk::AdScreen>();
  if (!ad) return false;
  LiftHands();
  sw::Button* close = ad->closeButton();
  if (!ad->canClose() || !close || !close->isActiveAndEnabled()) return true;
  if (hands == Hands::Keys) {
    PressEnter("the ad");
    return true;
  }
  auto* rect = close->gameObject()->GetComponent<sw::RectTransform>();
  if (!rect) return true;
  sw::Vector2 corners[4];
  rect->GetWorldCorners(corners);
  sw::Log::Info("[AUTOPLAY] closing the ad");
  input_.Press((corners[0] + corners[2]) * 0.5f);
  input_.Release();
  ++pointerPresses_;
  tapCooldown_ = 30;  // the ad goes at the end of the frame; never a double tap
  return true;
}
