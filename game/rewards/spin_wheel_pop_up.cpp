/*
 * Plays one spin of the prize wheel from click to payout. The controller passes clicks to the
 * model, which uses up a free spin or shows an ad and then hands the view a finish callback. While
 * the view's routine drives the wheel's speed, the wheel reports passing segments to the model, so
 * the last report before the stop decides the prize. The callback then pays it and raises an event
 * that the view turns into the prize text. The view keeps a copy of the callback until the spin
 * ends, so a spin cut short by hiding can be run again.
 */
#include "game/rewards/spin_wheel_pop_up.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/localization/language_manager.h"
#include "game/localization/text_keys.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/spin_wheel.h"
#include "game/services/audio_manager.h"
#include "game/skins/units_manager.h"
#include "game/ui/ui_buttons.h"
#include "game/util/utils_collections.h"

namespace {

void PlaySound(AudioLabel label) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioSoundByLabel(label);
}

// A uniform draw between the two ends of a range (in either order).
float Draw(sw::Vector2 range) {
  // Ordering the ends first accepts a reversed range, and equal ends skip the draw: {1, 1} gives
  // exactly 1.
  const float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
  return lo < hi ? sw::Random::Get().Range(lo, hi) : lo;
}

}  // namespace

// ---- model ----------------------------------------------------------------------------

void SpinWheelPopUpModel::Initialize() {
  PopUpModel::Initialize();
  currentView_ = GetView<SpinWheelPopUpView>();
}

// Looked up afresh on each call and null without a player manager, so callers check the result
// before using it.
PlayerWallet* SpinWheelPopUpModel::Wallet() {
  PlayerManager* player = PlayerManager::Instance();
  return player ? &player->Wallet() : nullptr;
}

bool SpinWheelPopUpModel::IsFreeSpin() const {
  const PlayerWallet* wallet = Wallet();
  return wallet && wallet->FreeSpins() > 0;
}

void SpinWheelPopUpModel::Spin() {
  // IsFreeSpin has just proved the wallet exists, so it is used unchecked here. Ad spins pass
  // through this line too and also use up a free spin if one is held by then.
  if (IsFreeSpin()) Wallet()->AddFreeSpin(-1);
  // The callback runs seconds later, so it holds a reference and tests it before paying.
  sw::Ref<SpinWheelPopUpModel> self(this);
  if (SpinWheelPopUpView* view = CurrentView())
    view->StartSpin([self] {
      if (self) self->HandlerOnSpinFinished();
    });
}

void SpinWheelPopUpModel::TrySpinForAD() {
  OrloStuffManager* ads = OrloStuffManager::Instance();
  if (!ads) {
    // VideoNotReady returns a handler. The second pair of parentheses runs it at once, while the
    // ad call below receives it uncalled.
    OrloStuffManager::VideoNotReady()();
    return;
  }
  sw::Ref<SpinWheelPopUpModel> self(this);
  ads->ShowRewardedAd(
      [self] {
        if (self) self->Spin();
      },
      OrloStuffManager::VideoNotReady());
}

void SpinWheelPopUpModel::SetCurrentReward(SpinReward reward) {
  PlaySound(AudioLabel::WHEEL_CLICK);
  // Overwritten at each boundary. Between spins it keeps the last report, which still matches the
  // wheel because the angle is not reset.
  currentReward_ = reward;
}

int SpinWheelPopUpModel::PayCoins(int coins) {
  PlayerWallet* wallet = Wallet();
  if (!wallet) return 0;
  // The balance is compared before and after, so the prize shown is what the wallet really gained,
  // even if that differs from `coins`.
  const int before = wallet->Coins();
  wallet->AddCoins(coins);
  return wallet->Coins() - before;
}

void SpinWheelPopUpModel::HandlerOnSpinFinished() {
  int value = 0;
  switch (currentReward_) {
    case SpinReward::SKIN:
      value = ApplySkinReward();
      break;
    case SpinReward::SMALL_MONEY:
      value = PayCoins(smallMoneyReward);
      break;
    case SpinReward::MONEY:
      value = PayCoins(normalMoneyReward);
      break;
    case SpinReward::BIG_MONEY:
      value = PayCoins(bigMoneyReward);
      break;
  }
  PlaySound(AudioLabel::WHEEL_WIN);
  // Raised after the payout, so listeners already see the new balance or skin.
  OnPrizePaid.Raise(currentReward_, value);
}

int SpinWheelPopUpModel::ApplySkinReward() {
  PlayerWallet* wallet = Wallet();
  UnitsManager* units = UnitsManager::Instance();
  if (!wallet || !units) return 0;
  std::vector<const UnitSkinDefinition*> candidates;
  const std::vector<int>& owned = wallet->UnlockedSkinsIds();
  for (const UnitSkinDefinition& skin : units->GetAllSkins())
    if (!skin.IsDefault() && std::find(owned.begin(), owned.end(), skin.ID()) == owned.end())
      candidates.push_back(&skin);
  // With no candidates left this yields null, which ends as value 0 and a "-" in the prize text.
  const UnitSkinDefinition* skin = GetRandomElement(candidates);
  if (!skin) {
    sw::Log::Info("[WHEEL] Every skin is owned already: the skin prize gives nothing");
    return 0;
  }
  wallet->AddUnlockedSkin(skin->ID());
  return skin->ID();
}

// ---- view -----------------------------------------------------------------------------

void SpinWheelPopUpView::Initialize() {
  PopUpView::Initialize();
  currentModel_ = GetModel<SpinWheelPopUpModel>();
  // The wheel can report segments only once it knows the model, and speed 0 keeps it still until
  // StartSpin.
  if (wheelAnimator) {
    wheelAnimator->wheelModel = currentModel_;
    wheelAnimator->SetPlaybackSpeed(0.0f);
  }
  if (prizeText) prizeText->gameObject()->SetActive(false);
  RefreshPanels();
  RefreshCloseButton();
}

void SpinWheelPopUpView::AttachEvents() {
  PopUpView::AttachEvents();
  if (PlayerManager* player = PlayerManager::Instance())
    freeSpins_ = player->Wallet().OnFreeSpinsChanged.Subscribe([this] { RefreshPanels(); });
  if (SpinWheelPopUpModel* model = GetModel<SpinWheelPopUpModel>())
    prize_ = model->OnPrizePaid.Subscribe([this](SpinReward reward, int value) { ShowPrize(reward, value); });
  if (currentModel_) RefreshPanels();  // the count may have changed while hidden
  // Hidden mid-spin (its routine stopped with it): the prize is still owed, so
  // the wheel turns again and pays when it stops.
  if (pendingFinish_ && !IsSpinning()) StartSpin(pendingFinish_);
}

void SpinWheelPopUpView::DettachEvents() {
  // The wallet goes with the player manager: a dropped connection is all there is to undo.
  freeSpins_.Disconnect();
  prize_.Disconnect();
  PopUpView::DettachEvents();
}

void SpinWheelPopUpView::RefreshPanels() {
  const bool free = currentModel_ && currentModel_->IsFreeSpin();
  if (freeSpinButtons) freeSpinButtons->SetActive(free);
  if (adSpinButtons) adSpinButtons->SetActive(!free);
}

void SpinWheelPopUpView::RefreshCloseButton() {
  if (closeButtonRoot) closeButtonRoot->SetActive(!IsSpinning());
}

void SpinWheelPopUpView::StartSpin(std::function<void()> onFinishCallback) {
  // Stopping the old routine drops its callback, which is why a replaced spin pays nothing.
  if (spinRoutine_.valid()) sw::Routines::Stop(spinRoutine_);
  if (prizeText) prizeText->gameObject()->SetActive(false);
  pendingFinish_ = onFinishCallback;
  spinRoutine_ = sw::Routines::Start(this, SpinRoutine(std::move(onFinishCallback)));
  // Has to follow the start, because the close button's visibility is read from the new routine
  // handle.
  RefreshCloseButton();
}

// The callback is taken by value so that it lives in the coroutine's frame across the waits.
sw::Routine SpinWheelPopUpView::SpinRoutine(std::function<void()> onFinishCallback) {
  sw::Ref<SpinWheel> wheel = wheelAnimator;
  if (wheel) wheel->SetPlaybackSpeed(spinSpeed);
  // This quarter second at full speed comes on top of the drawn time: a draw of 0.6 gives 0.85 s.
  co_await sw::WaitSeconds(0.25f);
  const float fullSpeedS = Draw(spinTimeSMinMax);
  if (fullSpeedS > 0.0f) co_await sw::WaitSeconds(fullSpeedS);
  const float stopTimeS = std::max(0.0f, Draw(spinStopTimeSMinMax));
  lastStopTimeS_ = stopTimeS;
  // Speed lost per second: from 10 over 2.5 s it is 4. A stop time of 0 avoids the division, and
  // the loop below then ends on its first pass.
  const float slowDownPerS = stopTimeS > 0.0f ? spinSpeed / stopTimeS : 0.0f;
  float elapsed = 0.0f;
  while (true) {
    elapsed += sw::Time::unscaledDeltaTime();
    if (elapsed >= stopTimeS) {
      // Set to exactly 0, since the summed frame steps rarely land there.
      if (wheel) wheel->SetPlaybackSpeed(0.0f);
      break;
    }
    if (wheel) wheel->SetPlaybackSpeed(wheel->PlaybackSpeed() - slowDownPerS * sw::Time::unscaledDeltaTime());
    co_await sw::NextFrame();
  }
  // The handle goes first: the callback may start the next spin.
  spinRoutine_ = sw::Routine();
  // Once cleared, the next AttachEvents finds no owed prize and cannot pay this spin twice.
  // Clearing it after the callback would erase the debt of a spin started there.
  pendingFinish_ = nullptr;
  RefreshCloseButton();
  if (onFinishCallback) onFinishCallback();
}

void SpinWheelPopUpView::ShowPrize(SpinReward reward, int value) {
  if (!prizeText) return;
  std::string text;
  if (reward == SpinReward::SKIN)
    text = value != 0 ? LanguageManager::TextOrEnglish(text_keys::kNewSkin) : std::string("-");
  else
    text = "+" + std::to_string(value);
  prizeText->SetText(text);
  prizeText->gameObject()->SetActive(true);
}

sw::Vector3 SpinWheelPopUpView::GetParticlesWorldPosition() const {
  sw::Camera* camera = sw::Camera::main();
  // Without an anchor or a main camera the result is the zero vector, which callers cannot tell
  // from a real position.
  if (!particlesSource || !camera) return {};
  const sw::Vector2 screen = particlesSource->screenRect().center();
  return camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
}

// ---- controller -----------------------------------------------------------------------

SpinWheelPopUpModel* SpinWheelPopUpController::CurrentModel() const { return GetModel<SpinWheelPopUpModel>(); }
SpinWheelPopUpView* SpinWheelPopUpController::CurrentView() const { return GetView<SpinWheelPopUpView>(); }

void SpinWheelPopUpController::AttachEvents() {
  PopUpController::AttachEvents();
  if (freeSpinButton) free_ = freeSpinButton->onClick.Subscribe([this] { SpinFree(); });
  if (adSpinButton) ad_ = adSpinButton->onClick.Subscribe([this] { SpinForAD(); });
  if (closeButton) close_ = closeButton->onClick.Subscribe([this] { OnCloseClick(); });
}

void SpinWheelPopUpController::DettachEvents() {
  free_.Disconnect();
  ad_.Disconnect();
  close_.Disconnect();
  PopUpController::DettachEvents();
}

void SpinWheelPopUpController::SpinFree() {
  if (SpinWheelPopUpModel* model = CurrentModel()) model->Spin();
  if (SpinWheelPopUpView* view = CurrentView()) view->RefreshPanels();
}

void SpinWheelPopUpController::SpinForAD() {
  if (SpinWheelPopUpModel* model = CurrentModel()) model->TrySpinForAD();
}

void SpinWheelPopUpController::OnCloseClick() {
  SpinWheelPopUpView* view = CurrentView();
  // The back key also lands here, so hiding the close button alone would not keep the popup open.
  if (view && view->IsSpinning()) return;  // the prize is still to come
  ClosePopUp();
}

ButtonBase* SpinWheelPopUpController::MainButton() const {
  SpinWheelPopUpView* view = CurrentView();
  // Tested first, because a player holding another free spin would otherwise get the free-spin
  // button while the wheel turns.
  if (view && view->IsSpinning()) return nullptr;
  SpinWheelPopUpModel* model = CurrentModel();
  if (model && model->IsFreeSpin()) return freeSpinButton.Get();
  return closeButton.Get();
}

void SpinWheelPopUpController::OnBackPressed() { OnCloseClick(); }
