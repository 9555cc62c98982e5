// What PopUpManager's typed show operations need of each popup. The screens
// themselves live above this folder; each popup controller derives from
// PopUpController and from the role of the popup it stands for, and the
// manager finds the popups by their role. Whatever presses a popup's
// buttons from outside (the automatic player) asks the role, and
// PopUpController::SubmitButton for the button that moves on.
#pragma once

#include <functional>
#include <string>

class ButtonBase;

class IPopUpRole {
 public:
  virtual ~IPopUpRole() = default;
};

/// The start screen: shown with the source of the run it starts.
class IStartUIPopUp : public IPopUpRole {
 public:
  /// An upgrade for sale on the screen: its buy button and its price now
  /// (no button: the screen sells none).
  struct UpgradeOffer {
    ButtonBase* button = nullptr;
    int price = 0;
  };

  virtual void Init(const std::string& sourceName, bool wasRestart) = 0;
  /// The upgrade of the crowd a level starts with.
  virtual UpgradeOffer StartUnitsUpgrade() const { return {}; }
  /// The upgrade of the coins a level pays.
  virtual UpgradeOffer IncomeUpgrade() const { return {}; }
};

/// The win screen after a won level. Its SubmitButton takes the plain
/// reward (once it shows).
class IWinUIPopUp : public IPopUpRole {
 public:
  /// The button that takes the boosted reward for a rewarded ad.
  virtual ButtonBase* BoostButton() const { return nullptr; }
};

/// The lose screen: shown with the source of the failure.
class ILosePopUp : public IPopUpRole {
 public:
  virtual void Init(const std::string& sourceName) = 0;
};

class ISettingsPopUp : public IPopUpRole {};
class IShopPopUp : public IPopUpRole {};
class ISpecialSkinProgressPopUp : public IPopUpRole {};
class IWheelPopUp : public IPopUpRole {};

/// A yes/no dialog (the ten-level reward).
class IInfoOkCancelPopUp : public IPopUpRole {
 public:
  virtual void SetData(std::function<void()> onAccept, std::function<void()> onCancel) = 0;
};
