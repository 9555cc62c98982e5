// The spin-wheel popup (PopUpManager::ShowWheelPopUp). The player spins for
// free while holding a free spin, otherwise for a rewarded ad. The wheel
// really turns: full speed for a random time, then a linear slow-down over
// another random time; the prize is the segment under the pointer when it
// stops. Every segment passing the pointer clicks; the prize plays the win
// sound. A spin started during a spin starts over from full speed and the
// first one pays nothing.
#pragma once

#include <functional>
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/rewards/spin_wheel.h"
#include "game/ui/ui_buttons.h"

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "game/rewards/spin_reward.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"

namespace sw {
class GameObject;
class RectTransform;
class Text;
}  // namespace sw
class ButtonBase;
class PlayerWallet;
class SpinWheel;
class SpinWheelPopUpView;

class SpinWheelPopUpModel : public PopUpModel {
 public:
  using SpinReward = ::SpinReward;

  // Template data.
  int smallMoneyReward = 100;
  int normalMoneyReward = 250;
  int bigMoneyReward = 500;

  /// A prize was paid: the segment's prize and what it gave (coins added to
  /// the wallet, or the new skin's ID; 0 when a skin prize found nothing new).
  sw::Event<SpinReward, int> OnPrizePaid;

  void Initialize() override;

  /// The wallet holds a free spin.
  bool IsFreeSpin() const;
  /// Uses up a held free spin (if any) and starts the wheel.
  void Spin();
  /// Spins after a rewarded ad; no ad: the toast and the report.
  void TrySpinForAD();
  /// The segment now under the pointer; each report clicks.
  void SetCurrentReward(SpinReward reward);
  /// Pays the prize of the segment the wheel stopped on, then the win sound.
  void HandlerOnSpinFinished();
  /// A random skin the player does not own yet; nothing when all are owned.
  /// Returns the skin's ID, or 0.
  int ApplySkinReward();

  int SmallMoneyReward() const { return smallMoneyReward; }
  int NormalMoneyReward() const { return normalMoneyReward; }
  int BigMoneyReward() const { return bigMoneyReward; }
  SpinReward CurrentReward() const { return currentReward_; }
  SpinWheelPopUpView* CurrentView() const { return currentView_.Get(); }

 private:
  static PlayerWallet* Wallet();
  int PayCoins(int coins);
  SpinReward currentReward_ = SpinReward::SMALL_MONEY;
  sw::Ref<SpinWheelPopUpView> currentView_;
};

class SpinWheelPopUpView : public PopUpView {
 public:
  // Template data.
  sw::Ref<SpinWheel> wheelAnimator;
  sw::Ref<sw::RectTransform> particlesSource;
  float spinSpeed = 10.0f;
  sw::Vector2 spinTimeSMinMax{0.0f, 0.0f};      // full-speed time range, seconds
  sw::Vector2 spinStopTimeSMinMax{1.0f, 1.0f};  // slow-down time range, seconds
  sw::Ref<sw::GameObject> freeSpinButtons;
  sw::Ref<sw::GameObject> adSpinButtons;
  sw::Ref<sw::GameObject> closeButtonRoot;  // hidden while the wheel turns, so no prize is lost
  sw::Ref<sw::Text> prizeText;              // the last prize, shown after a stop

  void Initialize() override;
  void AttachEvents() override;
  void DettachEvents() override;

  /// Free-spin buttons exactly while a free spin is held, ad buttons otherwise.
  void RefreshPanels();
  /// Stops a running spin (its prize is never paid) and starts a new one.
  void StartSpin(std::function<void()> onFinishCallback);
  /// The particle anchor's screen position as a world position (main camera).
  sw::Vector3 GetParticlesWorldPosition() const;

  SpinWheelPopUpModel* CurrentModel() const { return currentModel_.Get(); }
  const sw::Routine& SpinRoutineHandler() const { return spinRoutine_; }
  bool IsSpinning() const { return spinRoutine_.valid() && spinRoutine_.IsRunning(); }
  /// The slow-down time of the running (or last) spin, seconds.
  float LastStopTimeS() const { return lastStopTimeS_; }

 private:
  sw::Routine SpinRoutine(std::function<void()> onFinishCallback);
  void ShowPrize(SpinReward reward, int value);
  void RefreshCloseButton();

  sw::Ref<SpinWheelPopUpModel> currentModel_;
  sw::Routine spinRoutine_;
  std::function<void()> pendingFinish_;  // the running spin's callback, until it is called
  float lastStopTimeS_ = 0.0f;
  sw::ScopedConnection freeSpins_;
  sw::ScopedConnection prize_;
};

class SpinWheelPopUpController : public PopUpController, public IWheelPopUp {
 public:
  // Template data.
  sw::Ref<ButtonBase> freeSpinButton;
  sw::Ref<ButtonBase> adSpinButton;
  sw::Ref<ButtonBase> closeButton;

  SpinWheelPopUpModel* CurrentModel() const;
  SpinWheelPopUpView* CurrentView() const;

  void AttachEvents() override;
  void DettachEvents() override;

  /// The free spin: the model spins, the panels follow at once.
  void SpinFree();
  void SpinForAD();
  void OnCloseClick();

  /// The button a player would press now: the free spin while one is held
  /// and the wheel stands, the ad spin's neighbour (close) otherwise.
  ButtonBase* MainButton() const;
  /// Enter, Space and pad A press the main button.
  ButtonBase* SubmitButton() const override { return MainButton(); }
  /// Esc or pad B: closes the wheel when its close button shows (never mid-spin).
  void OnBackPressed() override;

 private:
  sw::ScopedConnection free_, ad_, close_;
};
