// The single place through which popups are requested. The typed show
// operations record each request (the level flow's trace) and spawn the
// popup's template when one is set; a popup of that template that is still
// open is handed the new request instead of a second copy being spawned.
// The priority queue joins this class with the full screens.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/templates.h"
#include "game/core/manager_singleton_base.h"

/// A popup screen that takes the set-up of the request that showed it
/// (the start popup's source and restart flag, the lose popup's source).
class IPopUpRequestReceiver {
 public:
  virtual ~IPopUpRequestReceiver() = default;
  virtual void OnPopUpRequested(const struct PopUpRequest& request) = 0;
};

struct PopUpRequest {
  std::string popUp;   // "StartUIPopUp", "WinUIPopUp", ...
  std::string source;  // start and lose popups
  bool wasRestart = false;
  int wallsCounter = 0;
};

class PopUpManager : public ManagerSingletonBase<PopUpManager> {
 public:
  enum PopUpPrority : int { MINIMUM = 0, NORMAL = 5, MEDIUM = 10, HIGH = 15, VERY_HIGH = 20, OVERLAP = -1 };

  sw::Template startUIPopUp, winUIPopUp, settingsPopUp, losePopUp, shopPopUp, skinPopUp, wheelPopUp, infoRewardPopUp;

  using Request = PopUpRequest;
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
  std::map<std::string, sw::Ref<sw::GameObject>> open_;  // by template name
};
