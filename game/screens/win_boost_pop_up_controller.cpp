#include "game/screens/win_boost_pop_up_controller.h"

#include <memory>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/localization/language_manager.h"
#include "game/localization/text_keys.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/screens/win_boost_pop_up_model.h"
#include "game/screens/win_screen_content.h"
#include "game/services/android_utils.h"

namespace {

bool IsOpen(const sw::Ref<WinBoostPopUpController>& popUp) {
  return popUp && !popUp->IsMarkedForDestroy() && popUp->gameObject() && !popUp->gameObject()->IsMarkedForDestroy();
}

}  // namespace

ButtonBase* WinBoostPopUpController::BoostButton() const { return content::WinScreenBoostButton(*this); }

void WinBoostPopUpController::OnNormalButtonClick() {
  WinBoostPopUpModel* model = GetModel<WinBoostPopUpModel>();
  LeaveWithReward(model ? model->GetBaseReward() : 0);
}

void WinBoostPopUpController::OnBoostButtonClick() {
  WinBoostPopUpModel* model = GetModel<WinBoostPopUpModel>();
  const int boostedReward = model ? model->GetBoostedReward() : 0;
  OrloStuffManager* ads = OrloStuffManager::Instance();
  if (!ads) {
    // No ad service at all: the same as no ad ready.
    AndroidUtils::ShowToast(LanguageManager::TextOrEnglish(text_keys::kVideoNotReady));
    return;
  }
  sw::Ref<WinBoostPopUpController> self(this);
  // One ad pays once: a second reward callback for the same press finds it paid.
  auto paid = std::make_shared<bool>(false);
  ads->ShowRewardedAd(
      [self, paid, boostedReward] {
        if (*paid || !IsOpen(self)) return;
        *paid = true;
        self->LeaveWithReward(boostedReward);
      },
      OrloStuffManager::VideoNotReady());
}

void WinBoostPopUpController::LeaveWithReward(int ammount) {
  sw::Ref<WinBoostPopUpController> self(this);
  WinBoostPopUpModel* model = GetModel<WinBoostPopUpModel>();
  // The start screen displaces this one and closes it on the way; a second
  // close would report the screen closed twice.
  bool closed = false;
  sw::ScopedConnection closing = OnPopUpClose.Subscribe([&closed] { closed = true; });
  if (model) {
    model->AddReward(ammount);
    model->ShowMainUIPopUp();
  }
  if (IsOpen(self) && !closed) ClosePopUp();
}
