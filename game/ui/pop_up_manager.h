// The single place through which popups are requested. The typed show
// operations record each request (the level flow's trace) and spawn the
// popup's template when one is set; the priority queue and the popup screens
// themselves join this class with the screens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/templates.h"
#include "game/core/manager_singleton_base.h"

class PopUpManager : public ManagerSingletonBase<PopUpManager> {
 public:
  enum PopUpPrority : int { MINIMUM = 0, NORMAL = 5, MEDIUM = 10, HIGH = 15, VERY_HIGH = 20, OVERLAP = -1 };

  sw::Template startUIPopUp, winUIPopUp, settingsPopUp, losePopUp, shopPopUp, skinPopUp, wheelPopUp, infoRewardPopUp;

  struct Request {
    std::string popUp;   // "StartUIPopUp", "WinUIPopUp", ...
    std::string source;  // start and lose popups
    bool wasRestart = false;
    int wallsCounter = 0;
  };
  /// Every request so far, oldest first.
  const std::vector<Request>& Requests() const { return requests_; }
  sw::Event<const Request&> OnPopUpRequested;

  void ShowStartUIPopUp(const std::string& sourceName, bool wasRestart);
  void ShowWinUIPopUp(int wallsCounter);
  void ShowLosePopUp(const std::string& sourceName);
  void ShowSpecialSkinProgressPopUp();

 private:
  void Record(Request request, const sw::Template& popUpTemplate);
  std::vector<Request> requests_;
};
