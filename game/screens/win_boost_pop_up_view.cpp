/*
 * Keeps the coin figure in step with the slider, fills the leaderboard once on setup and brings in
 * the plain button late. The view stores no reward of its own: each refresh asks the model again.
 */
#include "game/screens/win_boost_pop_up_view.h"

#include <string>

#include "game/screens/win_boost_pop_up_model.h"

void WinBoostPopUpView::Initialize() {
  PopUpView::Initialize();
  CurrentModel = GetModel<WinBoostPopUpModel>();
  ShowReward();
  if (leaderboard && CurrentModel) leaderboard->Init(CurrentModel->GetTotalScore());
}

void WinBoostPopUpView::AttachEvents() {
  PopUpView::AttachEvents();
  if (slider)
    multiplierChanged_ =
        slider->OnMultiplierChanged.Subscribe([this](int value) { OnMultiplierChangedHandler(value); });
}

void WinBoostPopUpView::DettachEvents() {
  PopUpView::DettachEvents();
  // The subscribed lambda holds a bare this, so the connection must not outlive the view.
  multiplierChanged_.Disconnect();
}

void WinBoostPopUpView::OnMultiplierChangedHandler(int value) {
  (void)value;
  ShowReward();
}

void WinBoostPopUpView::CustomStart() {
  PopUpView::CustomStart();
  // An ordinary routine of the view: the delay counts from the first frame
  // the screen is visible and is not replayed by later shows.
  sw::Routines::Start(this, _WaitAndEnable(normalButton, delayNormalButtonS));
}

void WinBoostPopUpView::ShowReward() {
  if (coinsAmmountText && CurrentModel) coinsAmmountText->SetText(std::to_string(CurrentModel->GetBoostedReward()));
}

sw::Routine WinBoostPopUpView::_WaitAndEnable(sw::Ref<sw::GameObject> target, float delayS) {
  if (target) target->SetActive(false);
  co_await sw::WaitSeconds(delayS);
  // Tested again because the object may have gone during the wait; the Ref is passed by value so
  // the suspended routine owns its copy.
  if (target) target->SetActive(true);
}
