/*
 * Runs the offer of the next special skin, from the filling silhouette to the claim or the
 * refusal. The model derives the skin and its progress from the wallet on each call, so settling a
 * skin moves all its answers on to the following one. The view plays the fill once from
 * CustomStart and only then shows a button section. The controller turns the buttons into a
 * settlement, opens the win screen and closes the popup, in that order.
 */
#include "game/rewards/skin_unlock_popup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/localization/language_manager.h"
#include "game/localization/text_keys.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/skins/units_manager.h"
#include "game/skins/unlock_skin_data.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_buttons.h"

// ---- model ----------------------------------------------------------------------------

void SpecialSkinProgressModel::Initialize() { PopUpModel::Initialize(); }

// The wallet lives as long as the player manager; it is looked up on each
// use so a popup never holds on to it past the manager.
PlayerWallet* SpecialSkinProgressModel::Wallet() const {
  PlayerManager* player = PlayerManager::Instance();
  return player ? &player->Wallet() : nullptr;
}

const UnlockSkinData* SpecialSkinProgressModel::GetNextSkinData() const {
  const PlayerWallet* wallet = Wallet();
  UnitsManager* units = UnitsManager::Instance();
  if (!wallet || !units) return nullptr;
  // Claimed and declined skins both count as settled here, so neither is offered again.
  std::vector<int> ids;
  for (const SpecialSkinData& data : wallet->SpecialSkinsData()) ids.push_back(data.ID());
  return units->GetNextSpecialSkinData(ids);
}

float SpecialSkinProgressModel::GetNextSkinProgress() const {
  const PlayerWallet* wallet = Wallet();
  const UnlockSkinData* skin = GetNextSkinData();
  if (!wallet || !skin) return 0.0f;
  if (skin->LvlsToUnlock() <= 0) return 1.0f;  // needs no levels: complete at once
  // Two levels won of five give 0.4. The clamp holds the share at 1 when more levels were won than
  // the skin needs.
  const float progress = static_cast<float>(wallet->PassedLvlForSkinUnlock()) / skin->LvlsToUnlock();
  return std::clamp(progress, 0.0f, 1.0f);
}

bool SpecialSkinProgressModel::CanClaimSkin() const {
  const PlayerWallet* wallet = Wallet();
  const UnlockSkinData* skin = GetNextSkinData();
  // Compares whole levels instead of the float share, so rounding cannot hold back a finished
  // skin. A skin that needs 0 levels is claimable at once, in line with GetNextSkinProgress.
  return wallet && skin && wallet->PassedLvlForSkinUnlock() >= skin->LvlsToUnlock();
}

void SpecialSkinProgressModel::Settle(bool isUnlocked) {
  PlayerWallet* wallet = Wallet();
  // Looked up before the record is added, because afterwards GetNextSkinData skips this skin.
  const UnlockSkinData* skin = GetNextSkinData();
  if (!wallet || !skin) return;
  wallet->AddUnlockedSpecialSkin(SpecialSkinData(skin->ID(), isUnlocked));
  // Starts the count afresh, so levels won for this skin are not credited to the next one.
  wallet->SetPassedLvlsForSkin(0);
}

void SpecialSkinProgressModel::ClaimSkin() { Settle(true); }
void SpecialSkinProgressModel::LoseSkin() { Settle(false); }

void SpecialSkinProgressModel::NextScreen() {
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowWinUIPopUp(0);
}

// ---- view -----------------------------------------------------------------------------

void SpecialSkinProgressView::Initialize() {
  PopUpView::Initialize();
  currentModel_ = GetModel<SpecialSkinProgressModel>();
  // The sprites are set once, here, so the picture stays on the offered skin even after Settle has
  // moved the model on.
  const UnlockSkinData* skin = currentModel_ ? currentModel_->GetNextSkinData() : nullptr;
  if (skin) {
    if (outlineSkinImg) outlineSkinImg->sprite = skin->outlineSkinSprite;
    if (coloredSkinImg) coloredSkinImg->sprite = skin->coloredSkinSprite;
    if (shadowSkinImg) shadowSkinImg->sprite = skin->shadowSkinSprite;
  }
  // Nothing to press until the fill has run.
  if (nextButtonsSection) nextButtonsSection->SetActive(false);
  if (claimButtonsSection) claimButtonsSection->SetActive(false);
  ShowProgress(0.0f);
}

void SpecialSkinProgressView::CustomStart() {
  PopUpView::CustomStart();
  StartManagedCoroutine(ProgressAnimation());
}

std::string SpecialSkinProgressView::FormatProgress(int percent) const {
  std::string text = LanguageManager::TextOr(text_keys::kSpecialSkinProgressFormat, progressFormat);
  const std::string number = std::to_string(percent);
  // The search resumes behind the inserted number, so every {0} is replaced and the inserted text
  // is not scanned again.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

void SpecialSkinProgressView::ShowProgress(float shown) {
  if (coloredSkinImg) coloredSkinImg->SetFillAmount(shown);
  // Truncated: a third reads 33. The small nudge keeps 0.58 * 100 from reading 57.
  if (progressText) progressText->SetText(FormatProgress(static_cast<int>(std::floor(shown * 100.0f + 1e-3f))));
}

sw::Routine SpecialSkinProgressView::ProgressAnimation() {
  animationDone_ = false;
  const float target = currentModel_ ? currentModel_->GetNextSkinProgress() : 0.0f;
  const float durationS = std::max(animationTimeS, 0.0f);
  // The rate is scaled so that the fill takes animationTimeS whatever the target: 0.6 over 1.5 s
  // is 0.4 per second, which shows 0.2 after half a second. A zero or negative time gives rate 0
  // and skips the loop.
  const float rate = durationS > 0.0f ? target / durationS : 0.0f;
  float shown = 0.0f, elapsed = 0.0f;
  ShowProgress(0.0f);
  while (elapsed < durationS) {
    shown = std::min(shown + rate * sw::Time::unscaledDeltaTime(), target);
    ShowProgress(shown);
    elapsed += sw::Time::unscaledDeltaTime();
    // Leaves before the wait, so the end of the fill does not cost an extra frame.
    if (elapsed >= durationS) break;
    co_await sw::NextFrame();
  }
  // Lands exactly on the target, whatever the frame steps added up to, and is the step that shows
  // the progress when the loop was skipped.
  ShowProgress(target);
  // From here on MainButton offers a button; before this it returns null.
  animationDone_ = true;
  // A plain routine: starting a managed one here would stop this one.
  sw::Routines::Start(this, DelayedNormalButton());
  RefreshButtonsPanel();
}

// Holds the plain button back for delayNormalButtonS, 8 seconds by default, so the claim button
// stands alone at first.
sw::Routine SpecialSkinProgressView::DelayedNormalButton() {
  if (normalButton) normalButton->SetActive(false);
  co_await sw::WaitSeconds(delayNormalButtonS);
  if (normalButton) normalButton->SetActive(true);
}

void SpecialSkinProgressView::RefreshButtonsPanel() {
  // Exactly one of the two sections is on afterwards; without a model it is the continue section.
  const bool claim = currentModel_ && currentModel_->CanClaimSkin();
  if (claimButtonsSection) claimButtonsSection->SetActive(claim);
  if (nextButtonsSection) nextButtonsSection->SetActive(!claim);
}

// ---- controller -----------------------------------------------------------------------

void SpecialSkinProgressController::Initialize() {
  PopUpController::Initialize();
  currentModel_ = GetModel<SpecialSkinProgressModel>();
}

SpecialSkinProgressView* SpecialSkinProgressController::CurrentView() const {
  return GetView<SpecialSkinProgressView>();
}

void SpecialSkinProgressController::AttachEvents() {
  PopUpController::AttachEvents();
  if (continueButton) continue_ = continueButton->onClick.Subscribe([this] { ShowNextScreen(); });
  if (claimButton) claim_ = claimButton->onClick.Subscribe([this] { ClaimSkin(); });
  if (declineButton) decline_ = declineButton->onClick.Subscribe([this] { LoseSkin(); });
}

// Undoes AttachEvents in reverse: the own connections go first, the base class last.
void SpecialSkinProgressController::DettachEvents() {
  continue_.Disconnect();
  claim_.Disconnect();
  decline_.Disconnect();
  PopUpController::DettachEvents();
}

void SpecialSkinProgressController::ShowNextScreen() {
  // Opening the win screen may already remove this popup, so the reference is tested before
  // ClosePopUp is called on it.
  sw::Ref<SpecialSkinProgressController> self(this);
  if (SpecialSkinProgressModel* model = CurrentModel()) model->NextScreen();
  if (self) ClosePopUp();
}

void SpecialSkinProgressController::ClaimSkin() {
  OrloStuffManager* ads = OrloStuffManager::Instance();
  if (!ads) {
    // VideoNotReady returns a callback, and the second pair of parentheses runs it. The same
    // callback is handed to ShowRewardedAd below, so both ways of having no ad end alike.
    OrloStuffManager::VideoNotReady()();
    return;
  }
  sw::Ref<SpecialSkinProgressController> self(this);
  ads->ShowRewardedAd(
      [self] {
        // The reward can arrive after the popup is gone. The skin is settled only in this
        // callback, so an ad that pays no reward leaves the offer open.
        if (!self) return;
        if (SpecialSkinProgressModel* model = self->CurrentModel()) model->ClaimSkin();
        self->ShowNextScreen();
      },
      OrloStuffManager::VideoNotReady());
}

void SpecialSkinProgressController::LoseSkin() {
  // Settles before the win screen opens, so that screen already finds the skin recorded and the
  // counter at 0.
  if (SpecialSkinProgressModel* model = CurrentModel()) model->LoseSkin();
  ShowNextScreen();
}

ButtonBase* SpecialSkinProgressController::MainButton() const {
  SpecialSkinProgressView* view = CurrentView();
  // Without a button to return, a submit press during the fill has nothing to trigger.
  if (!view || !view->IsAnimationDone()) return nullptr;
  SpecialSkinProgressModel* model = CurrentModel();
  // For a complete skin the answer is decline, not claim, so Enter or Space does not start an ad.
  if (model && model->CanClaimSkin()) return declineButton.Get();
  return continueButton.Get();
}
