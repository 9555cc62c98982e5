// The single place through which popups are created, shown, hidden, queued
// and closed. At most one ordinary popup is current and visible; popups that
// asked to be queued wait hidden and come back by priority when the current
// one closes; one overlap popup can show on top without touching either.
//
// The typed show operations find the popups by their role (pop_up_roles.h):
// a popup of that role that already exists is set up again instead of a
// second copy being spawned. They return the role of the popup shown (or
// found), or null when none is. Every typed show is also recorded: the
// latest requests (the level flow's trace) and a count of every request by
// popup and source over the whole run.
//
// Everything here is re-entrant: spawning, showing and closing run the
// popups' hooks, and those may request popups; a nested request is carried
// out completely against the state at that moment.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "game/core/manager_singleton_base.h"
#include "game/ui/pop_up_prority.h"
#include "game/ui/pop_up_roles.h"
#include "game/ui/pop_up_screen.h"

struct PopUpRequest {
  std::string popUp;   // "StartUIPopUp", "WinUIPopUp", ...
  std::string source;  // start and lose popups
  bool wasRestart = false;
  int wallsCounter = 0;
};

class PopUpManager : public ManagerSingletonBase<PopUpManager>, public PopUpProrities {
 public:
  using PopUpPrority = PopUpProrities::PopUpPrority;

  // The popup templates (template data).
  sw::Template startUIPopUp, winUIPopUp, settingsPopUp, losePopUp, shopPopUp, skinPopUp, wheelPopUp, infoRewardPopUp;
  const sw::Template& StartUIPopUp() const { return startUIPopUp; }
  const sw::Template& WinUIPopUp() const { return winUIPopUp; }
  const sw::Template& SettingsPopUp() const { return settingsPopUp; }
  const sw::Template& LosePopUp() const { return losePopUp; }
  const sw::Template& ShopPopUp() const { return shopPopUp; }
  const sw::Template& SkinPopUp() const { return skinPopUp; }
  const sw::Template& WheelPopUp() const { return wheelPopUp; }
  const sw::Template& InfoRewardPopUp() const { return infoRewardPopUp; }

  sw::Event<PopUpController*> OnPopUpClosed;
  sw::Event<> OnOverlapPopUpOpen;
  sw::Event<> OnOverlapPopUpClose;

  /// The ordinary popup showing now, or null.
  PopUpController* CurrentPopUp() const { return Alive(currentPopUp_); }
  /// The overlap popup showing now, or null.
  PopUpController* OverlapPopUp() const { return Alive(overlapPopUp_); }
  /// The popups that asked to be queued, in order of arrival; an entry stays
  /// while its popup shows and leaves when it closes. Entries whose popup is
  /// gone resolve to null until the next show purges them.
  const std::vector<sw::Ref<PopUpController>>& PopUpsQueue() const { return popUpsQueue_; }

  // ---- generic operations (T: a PopUpController class or a popup role) ----

  /// Spawns the template and shows it by priority (see the .cpp); null when
  /// the template is unset, has no T, or the popup lost on priority unqueued.
  template <typename T>
  T* ShowPopUp(const sw::Template& popUpTemplate, bool isQueued) {
    return dynamic_cast<T*>(ShowPopUpController(popUpTemplate, isQueued, Matcher<T>()));
  }
  /// Spawns, initialises and hides a copy; queue and current popup untouched.
  template <typename T>
  T* RequestPopUp(const sw::Template& popUpTemplate) {
    return dynamic_cast<T*>(RequestPopUpController(popUpTemplate, Matcher<T>()));
  }
  /// Hides the current popup (it stays current) and shows a new, unqueued
  /// copy as the current popup.
  template <typename T>
  T* RequestShowPopUpForced(const sw::Template& popUpTemplate) {
    return dynamic_cast<T*>(RequestShowPopUpForcedController(popUpTemplate, Matcher<T>()));
  }
  /// Bookkeeping of a closing popup; PopUpController::ClosePopUp calls it first.
  void RequestClosePopUp(PopUpController* popUp);
  template <typename T>
  bool IsPopUpDisplayed() const {
    return dynamic_cast<T*>(CurrentPopUp()) != nullptr;
  }
  /// The current popup, else the overlap popup, else the first queued popup
  /// that is a T.
  template <typename T>
  T* GetPopUpController() const {
    if (T* t = dynamic_cast<T*>(CurrentPopUp())) return t;
    if (T* t = dynamic_cast<T*>(OverlapPopUp())) return t;
    return TryGetPopUpFromQueue<T>();
  }
  /// This very popup is queued.
  bool IsPopUpInQueue(const PopUpController* popUpController) const;
  template <typename T>
  T* TryGetPopUpFromQueue() const {
    for (const sw::Ref<PopUpController>& entry : popUpsQueue_)
      if (T* t = dynamic_cast<T*>(Alive(entry))) return t;
    return nullptr;
  }

  // ---- typed show operations --------------------------------------------------

  IStartUIPopUp* ShowStartUIPopUp(const std::string& sourceName, bool wasRestart);
  /// `wallsCounter` is only recorded.
  IWinUIPopUp* ShowWinUIPopUp(int wallsCounter);
  ILosePopUp* ShowLosePopUp(const std::string& sourceName);
  ISettingsPopUp* ShowSettingsPopUp();
  IShopPopUp* ShowShopPopUp();
  ISpecialSkinProgressPopUp* ShowSpecialSkinProgressPopUp();
  IWheelPopUp* ShowWheelPopUp();
  /// The ten-level reward dialog; cancelling does nothing.
  IInfoOkCancelPopUp* ShowLvlsRewardPopUp(std::function<void()> onAcceptCallback);

  // ---- the request trace ------------------------------------------------------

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
  /// Raised after each typed show, with that request's own copy.
  sw::Event<const Request&> OnPopUpRequested;

 private:
  using Match = std::function<bool(PopUpController*)>;
  template <typename T>
  static Match Matcher() {
    return [](PopUpController* c) { return dynamic_cast<T*>(c) != nullptr; };
  }
  static PopUpController* Alive(const sw::Ref<PopUpController>& ref);

  template <typename T>
  bool CheckDoublePopUp() const {
    if (dynamic_cast<T*>(OverlapPopUp())) return true;
    if (dynamic_cast<T*>(CurrentPopUp())) return true;
    return TryGetPopUpFromQueue<T>() != nullptr;
  }
  /// The existing popup of the role, or a new one shown by priority.
  template <typename T>
  T* ShowTyped(const sw::Template& popUpTemplate, bool isQueued) {
    if (CheckDoublePopUp<T>()) return GetPopUpController<T>();
    return ShowPopUp<T>(popUpTemplate, isQueued);
  }

  PopUpController* ShowPopUpController(const sw::Template& popUpTemplate, bool isQueued, const Match& match);
  PopUpController* RequestPopUpController(const sw::Template& popUpTemplate, const Match& match);
  PopUpController* RequestShowPopUpForcedController(const sw::Template& popUpTemplate, const Match& match);
  void ClearReferences();
  void AddPopUpToQueue(PopUpController* popUpController);
  bool HasHigherOrEqualPriority(const PopUpController* popUpController) const;
  void SwapCurrentPopUp(PopUpController* popUpController);
  void TryRemovePopUpFromQueue(const PopUpController* popUpController);
  PopUpController* TryGetHighestProrityPopUpFromQueue() const;
  void CheckQueue();

  void Record(const Request& request);
  void Count(const Request& request);
  void WarnMissing(const sw::Template& popUpTemplate, const char* role) const;

  sw::Ref<PopUpController> currentPopUp_;
  sw::Ref<PopUpController> overlapPopUp_;
  std::vector<sw::Ref<PopUpController>> popUpsQueue_;
  const PopUpController* swappedOut_ = nullptr;
  std::deque<Request> requests_;
  std::vector<RequestCount> counts_;
};
