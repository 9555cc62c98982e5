// The single place through which popups are requested. The typed show
// operations record each request (the level flow's trace) and spawn the
// popup's template when one is set; a popup of that template that is still
// open is handed the new request instead of a second copy being spawned.
// The trace keeps the latest requests only (a long run asks for thousands),
// and a count of every request by popup and source.
// The priority queue joins this class with the full screens.
#pragma once

#include <cstddef>
#include <deque>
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
  /// The latest requests (at most kRequestHistory), oldest first.
  const std::deque<Request>& Requests() const { return requests_; }
  static constexpr size_t kRequestHistory = 64;

  /// How often one popup was requested from one source, over the whole run.
  struct RequestCount {
    std::string popUp;
    std::string source;
    int count = 0;
  };
  /// One entry per popup and source, in the order each was first requested.
  const std::vector<RequestCount>& RequestCounts() const { return counts_; }
  sw::Event<const Request&> OnPopUpRequested;

  void ShowStartUIPopUp(const std::string& sourceName, bool wasRestart);
  void ShowWinUIPopUp(int wallsCounter);
  void ShowLosePopUp(const std::string& sourceName);
  void ShowSpecialSkinProgressPopUp();

 private:
  void Record(Request request, const sw::Template& popUpTemplate);
  void Count(const Request& request);
  std::deque<Request> requests_;
  std::vector<RequestCount> counts_;
  std::map<std::string, sw::Ref<sw::GameObject>> open_;  // by template name
};
