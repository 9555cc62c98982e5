// The special-skin popup (PopUpManager::ShowSpecialSkinProgressPopUp), shown
// after a won level instead of the win screen while a special skin is still
// to be offered. The next special skin's silhouette fills with colour up to
// the share of its levels won so far, with the percentage. Incomplete: the
// player continues to the win screen. Complete: claim it for a rewarded ad,
// or decline it (the plain button, shown after a delay); either way the skin
// is settled for good and the counter starts again at 0.
#pragma once

#include <string>
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/ui/ui_buttons.h"

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"

namespace sw {
class GameObject;
class Text;
class UIImage;
}  // namespace sw
class ButtonBase;
class PlayerWallet;
class UnlockSkinData;
class SpecialSkinProgressView;

class SpecialSkinProgressModel : public PopUpModel {
 public:
  void Initialize() override;
  PlayerWallet* Wallet() const;

  /// The special skin after the settled ones, or null when none is left.
  const UnlockSkinData* GetNextSkinData() const;
  /// Levels won towards it over the levels it needs, 0..1 (1 when it needs none).
  float GetNextSkinProgress() const;
  bool CanClaimSkin() const;
  /// Settles the skin as claimed (it joins the crowd) and restarts the counter.
  void ClaimSkin();
  /// Settles the skin as declined (it never comes back) and restarts the counter.
  void LoseSkin();
  /// Opens the win screen.
  void NextScreen();

 private:
  void Settle(bool isUnlocked);
};

class SpecialSkinProgressView : public PopUpView {
 public:
  // Template data.
  sw::Ref<sw::GameObject> nextButtonsSection;
  sw::Ref<sw::GameObject> claimButtonsSection;
  sw::Ref<sw::GameObject> normalButton;
  sw::Ref<sw::UIImage> outlineSkinImg;
  sw::Ref<sw::UIImage> shadowSkinImg;
  sw::Ref<sw::UIImage> coloredSkinImg;  // filled from the bottom up to the progress
  sw::Ref<sw::Text> progressText;
  std::string progressFormat = "Progress {0}%";
  float animationTimeS = 1.5f;
  float delayNormalButtonS = 8.0f;

  void Initialize() override;
  void CustomStart() override;
  /// Claim offer when the skin is complete, the continue button otherwise.
  void RefreshButtonsPanel();

  SpecialSkinProgressModel* CurrentModel() const { return currentModel_.Get(); }
  /// The fill animation has ended (the buttons are up).
  bool IsAnimationDone() const { return animationDone_; }

 private:
  sw::Routine ProgressAnimation();
  sw::Routine DelayedNormalButton();
  void ShowProgress(float shown);
  std::string FormatProgress(int percent) const;

  sw::Ref<SpecialSkinProgressModel> currentModel_;
  bool animationDone_ = false;
};

class SpecialSkinProgressController : public PopUpController, public ISpecialSkinProgressPopUp {
 public:
  // Template data.
  sw::Ref<ButtonBase> continueButton;
  sw::Ref<ButtonBase> claimButton;
  sw::Ref<ButtonBase> declineButton;  // the view's normalButton

  void Initialize() override;
  void AttachEvents() override;
  void DettachEvents() override;

  SpecialSkinProgressModel* CurrentModel() const { return currentModel_.Get(); }
  SpecialSkinProgressView* CurrentView() const;

  /// The win screen, then this popup closes.
  void ShowNextScreen();
  /// Claims the skin for a rewarded ad; no ad: the toast and the report, the popup stays.
  void ClaimSkin();
  void LoseSkin();

  /// The button a player would press now: continue, or decline once it shows.
  ButtonBase* MainButton() const;
  /// Enter, Space and pad A press the main button.
  ButtonBase* SubmitButton() const override { return MainButton(); }

 private:
  sw::Ref<SpecialSkinProgressModel> currentModel_;
  sw::ScopedConnection continue_, claim_, decline_;
};
