/*
 * Connects the shop's three buttons to their actions while events are attached. A purchase goes
 * through the model, and the view is told only when a skin was really bought; the ad reward
 * bypasses both and pays the wallet directly.
 */
#include "game/rewards/shop_pop_up_controller.h"

#include "engine/core/log.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/shop_frame.h"
#include "game/rewards/shop_pop_up_model.h"
#include "game/rewards/shop_pop_up_view.h"
#include "game/ui/ui_buttons.h"

ShopPopUpModel* ShopPopUpController::CurrentModel() const { return GetModel<ShopPopUpModel>(); }

ShopPopUpView* ShopPopUpController::CurrentView() const { return GetView<ShopPopUpView>(); }

void ShopPopUpController::AttachEvents() {
  PopUpController::AttachEvents();
  // The handlers capture this, so the connections are kept as members and dropped in
  // DettachEvents.
  if (ButtonBase* b = buyButton.Get()) buy_ = b->onClick.Subscribe([this] { OnBuyRandomSkin(); });
  if (ButtonBase* b = coinsBoostButton.Get()) boost_ = b->onClick.Subscribe([this] { OnCoinsBoostClick(); });
  if (ButtonBase* b = closeButton.Get()) close_ = b->onClick.Subscribe([this] { OnCloseClick(); });
}

void ShopPopUpController::DettachEvents() {
  PopUpController::DettachEvents();
  buy_.Disconnect();
  boost_.Disconnect();
  close_.Disconnect();
}

void ShopPopUpController::OnBuyRandomSkin() {
  ShopPopUpModel* model = CurrentModel();
  if (!model) return;
  const UnitSkinDefinition* skin = model->BuyRandomSkin();
  if (!skin) return;
  if (ShopPopUpView* view = CurrentView()) view->ShowBoughtSkin(skin);
}

void ShopPopUpController::OnCoinsBoostClick() {
  const ShopPopUpModel* model = CurrentModel();
  // Copied into the reward callback by value, so a late reward needs neither the model nor this
  // controller; 500 stands in when there is no model.
  const int amount = model ? model->coinsBoostAmount : 500;
  // The reward may come after the shop has closed: it pays the game's wallet
  // as it is then, not through this popup.
  auto onReward = [amount] {
    if (PlayerWallet* wallet = ShopWallet()) wallet->AddCoins(amount);
    if (OrloStuffManager* reports = OrloStuffManager::Instance()) reports->OnBuyInShop(0, true);
  };
  if (OrloStuffManager* ads = OrloStuffManager::Instance()) {
    ads->ShowRewardedAd(onReward, OrloStuffManager::VideoNotReady());
  } else {
    sw::Log::Warning("[SHOP] No ads service: the coins boost cannot be watched");
    // VideoNotReady returns a callback; with no service to hand it to, it is called on the spot.
    OrloStuffManager::VideoNotReady()();
  }
}
