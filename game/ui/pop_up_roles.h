// What PopUpManager's typed show operations need of each popup. The screens
// themselves live above this folder; each popup controller derives from
// PopUpController and from the role of the popup it stands for, and the
// manager finds the popups by their role.
#pragma once

#include <functional>
#include <string>

class IPopUpRole {
 public:
  virtual ~IPopUpRole() = default;
};

/// The start screen: shown with the source of the run it starts.
class IStartUIPopUp : public IPopUpRole {
 public:
  virtual void Init(const std::string& sourceName, bool wasRestart) = 0;
};

/// The win screen after a won level.
class IWinUIPopUp : public IPopUpRole {};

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
