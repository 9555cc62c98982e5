// The skin shop popup (PopUpManager::ShowShopPopUp): the buy button buys a
// random skin, the ad button pays coins for a rewarded ad, the close button
// closes the shop.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"

class ButtonBase;
class ShopPopUpModel;
class ShopPopUpView;

class ShopPopUpController : public PopUpController, public IShopPopUp {
 public:
  // Template data.
  sw::Ref<ButtonBase> buyButton;
  sw::Ref<ButtonBase> coinsBoostButton;
  sw::Ref<ButtonBase> closeButton;

  ShopPopUpModel* CurrentModel() const;
  ShopPopUpView* CurrentView() const;
  ButtonBase* BuyButton() const { return buyButton.Get(); }
  ButtonBase* CoinsBoostButton() const { return coinsBoostButton.Get(); }
  ButtonBase* CloseButton() const { return closeButton.Get(); }

  void AttachEvents() override;
  void DettachEvents() override;

  /// Buys a random skin and shows it.
  void OnBuyRandomSkin();
  /// Asks for a rewarded ad; its reward pays the coins boost (with the income
  /// bonus) and reports it; no ad: a toast and a report without video.
  void OnCoinsBoostClick();
  void OnCloseClick() { ClosePopUp(); }

 private:
  sw::ScopedConnection buy_, boost_, close_;
};
