/*
 * Spawns popups from templates and decides which one is visible, which wait hidden and which are
 * closed. A typed show records the request, reuses a popup of the same role or spawns one, and
 * then lets priority decide whether a new one takes the current slot. A close comes back through
 * RequestClosePopUp, which frees the slot and lets CheckQueue fill it from the queue. Popup hooks
 * can destroy popups or call in again along the way, so popups are held by sw::Ref and tested with
 * Alive after such calls.
 */
#include "game/ui/pop_up_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

// A popup counts as gone as soon as it or its game object is marked for destruction, even if the
// reference still resolves.
PopUpController* PopUpManager::Alive(const sw::Ref<PopUpController>& ref) {
  PopUpController* c = ref.Get();
  if (!c || c->IsMarkedForDestroy() || !c->gameObject() || c->gameObject()->IsMarkedForDestroy()) return nullptr;
  return c;
}

// ---- showing -----------------------------------------------------------------------

PopUpController* PopUpManager::RequestPopUpController(const sw::Template& popUpTemplate, const Match& match) {
  sw::GameObject* root = popUpTemplate.Spawn();
  if (!root) return nullptr;
  std::vector<PopUpController*> controllers;
  root->GetComponents(controllers);
  PopUpController* found = nullptr;
  for (PopUpController* c : controllers)
    if (match(c)) {
      found = c;
      break;
    }
  if (!found) {
    sw::Log::Error("[POPUP] Template '" + popUpTemplate.name + "' carries no popup controller of the requested kind");
    sw::Destroy(root);
    return nullptr;
  }
  sw::Ref<PopUpController> popUp(found);
  found->Initialize();
  if (!Alive(popUp)) return nullptr;
  // Initialize leaves the popup visible, so this toggle hides it; the caller toggles again to show
  // it.
  found->TogglePopUp();
  return Alive(popUp);
}

PopUpController* PopUpManager::ShowPopUpController(const sw::Template& popUpTemplate, bool isQueued,
                                                   const Match& match) {
  ClearReferences();
  if (!popUpTemplate.IsSet()) return nullptr;
  sw::Ref<PopUpController> popUp = RequestPopUpController(popUpTemplate, match);
  if (!Alive(popUp)) return nullptr;

  if (popUp->Prority() == OVERLAP) {
    popUp->TogglePopUp();
    // The previous overlap popup closes while it still holds the slot, so RequestClosePopUp frees
    // the slot and raises the close event before the open event below.
    if (PopUpController* previous = OverlapPopUp(); previous && previous != popUp.Get()) previous->ClosePopUp();
    overlapPopUp_ = popUp;
    OnOverlapPopUpOpen.Raise();
    return Alive(popUp);
  }

  bool shown = false;
  if (!CurrentPopUp()) {
    currentPopUp_ = popUp;
    popUp->TogglePopUp();
    shown = true;
  } else if (HasHigherOrEqualPriority(popUp.Get())) {
    SwapCurrentPopUp(popUp.Get());
    shown = true;
  }
  if (!Alive(popUp)) return nullptr;
  // A queued popup is returned even when it lost on priority and waits hidden, so a non-null
  // result doesn't mean it is visible.
  if (isQueued) {
    AddPopUpToQueue(popUp.Get());
    return popUp.Get();
  }
  if (!shown) {
    // It was spawned but will be neither shown nor queued, so it is closed here instead of staying
    // hidden with nothing to bring it back.
    popUp->ClosePopUp();
    return nullptr;
  }
  return popUp.Get();
}

// The current popup is hidden, not closed, so CheckQueue can bring it back only if it is queued.
// The new one isn't toggled, as Initialize already leaves it visible.
PopUpController* PopUpManager::RequestShowPopUpForcedController(const sw::Template& popUpTemplate, const Match& match) {
  if (PopUpController* current = CurrentPopUp()) current->TogglePopUp();
  sw::GameObject* root = popUpTemplate.Spawn();
  if (!root) return nullptr;
  std::vector<PopUpController*> controllers;
  root->GetComponents(controllers);
  for (PopUpController* c : controllers) {
    if (!match(c)) continue;
    sw::Ref<PopUpController> popUp(c);
    c->Initialize();
    if (!Alive(popUp)) return nullptr;
    currentPopUp_ = popUp;
    return c;
  }
  sw::Log::Error("[POPUP] Template '" + popUpTemplate.name + "' carries no popup controller of the requested kind");
  sw::Destroy(root);
  return nullptr;
}

// A tie goes to the newcomer: at equal priority the later request replaces the popup on screen.
bool PopUpManager::HasHigherOrEqualPriority(const PopUpController* popUpController) const {
  const PopUpController* current = CurrentPopUp();
  return !current || static_cast<int>(popUpController->Prority()) >= static_cast<int>(current->Prority());
}

void PopUpManager::SwapCurrentPopUp(PopUpController* popUpController) {
  sw::Ref<PopUpController> incoming(popUpController);
  if (PopUpController* current = CurrentPopUp()) {
    // A queued popup is only hidden, since its entry lets CheckQueue bring it back later; one
    // without an entry is closed.
    if (IsPopUpInQueue(current)) {
      current->TogglePopUp();
    } else {
      // Its close must not bring a queued popup back: the incoming one takes
      // the slot, and a queued popup shown now would stay visible beside it.
      const PopUpController* outer = swappedOut_;
      swappedOut_ = current;
      current->ClosePopUp();
      // The close can lead to a nested swap, so the outer value is restored instead of being
      // cleared.
      swappedOut_ = outer;
    }
  }
  if (!Alive(incoming)) return;
  currentPopUp_ = incoming;
  incoming->TogglePopUp();
}

// ---- closing -----------------------------------------------------------------------

void PopUpManager::RequestClosePopUp(PopUpController* popUp) {
  if (!popUp) return;
  // The popup leaves the queue first, or CheckQueue below could pick the closing popup and show it
  // again.
  TryRemovePopUpFromQueue(popUp);
  if (popUp->Prority() == OVERLAP) {
    // A second close of an overlap popup already replaced must not end the
    // one showing now.
    if (overlapPopUp_.Get() == popUp) {
      overlapPopUp_.Reset();
      OnOverlapPopUpClose.Raise();
    }
  } else if (currentPopUp_.Get() == popUp) {
    currentPopUp_.Reset();
    if (swappedOut_ != popUp) CheckQueue();
  }
  // Raised even for a popup that held neither slot, and after any successor from the queue has
  // been toggled on.
  OnPopUpClosed.Raise(popUp);
}

void PopUpManager::CheckQueue() {
  // Entries whose popup is gone are skipped: picking one would leave the
  // slot empty while live popups wait hidden behind it.
  ClearReferences();
  sw::Ref<PopUpController> candidate = TryGetHighestProrityPopUpFromQueue();
  if (!Alive(candidate)) return;
  // Current before it shows: a popup its showing asks for (the start
  // screen's ten-level reward) then competes with it for the slot instead
  // of taking the empty slot and being covered by it.
  currentPopUp_ = candidate;
  candidate->TogglePopUp();
}

// ---- the queue -----------------------------------------------------------------------

bool PopUpManager::IsPopUpInQueue(const PopUpController* popUpController) const {
  if (!popUpController) return false;
  for (const sw::Ref<PopUpController>& entry : popUpsQueue_)
    if (entry.Get() == popUpController) return true;
  return false;
}

void PopUpManager::ClearReferences() {
  std::erase_if(popUpsQueue_, [](const sw::Ref<PopUpController>& entry) { return Alive(entry) == nullptr; });
}

void PopUpManager::AddPopUpToQueue(PopUpController* popUpController) { popUpsQueue_.emplace_back(popUpController); }

void PopUpManager::TryRemovePopUpFromQueue(const PopUpController* popUpController) {
  std::erase_if(popUpsQueue_,
                [popUpController](const sw::Ref<PopUpController>& entry) { return entry.Get() == popUpController; });
}

PopUpController* PopUpManager::TryGetHighestProrityPopUpFromQueue() const {
  PopUpController* candidate = nullptr;
  for (const sw::Ref<PopUpController>& entry : popUpsQueue_) {
    PopUpController* c = Alive(entry);
    if (!c) continue;
    // Ties go to the entry queued first.
    if (!candidate || static_cast<int>(c->Prority()) > static_cast<int>(candidate->Prority())) candidate = c;
  }
  return candidate;
}

// ---- typed show operations --------------------------------------------------------------

void PopUpManager::WarnMissing(const sw::Template& popUpTemplate, const char* role) const {
  // An unset template stays silent; only a set one that yielded no popup is logged.
  if (popUpTemplate.IsSet())
    sw::Log::Warning(std::string("[POPUP] No ") + role + " popup to set up from template '" + popUpTemplate.name + "'");
}

// Recorded before the show and announced after it: if showing this popup requests another, the
// trace lists the outer request first, while OnPopUpRequested reports the nested one first. Init
// also runs again on a start popup that already exists.
IStartUIPopUp* PopUpManager::ShowStartUIPopUp(const std::string& sourceName, bool wasRestart) {
  const Request request{"StartUIPopUp", sourceName, wasRestart, 0};
  Record(request);
  IStartUIPopUp* popUp = ShowTyped<IStartUIPopUp>(startUIPopUp, true);
  if (popUp)
    popUp->Init(sourceName, wasRestart);
  else
    WarnMissing(startUIPopUp, "start");
  OnPopUpRequested.Raise(request);
  return popUp;
}

IWinUIPopUp* PopUpManager::ShowWinUIPopUp(int wallsCounter) {
  const Request request{"WinUIPopUp", "", false, wallsCounter};
  Record(request);
  // Unqueued: when a higher-priority popup is current, the new win popup is closed and null is
  // returned, with no later retry.
  IWinUIPopUp* popUp = ShowTyped<IWinUIPopUp>(winUIPopUp, false);
  OnPopUpRequested.Raise(request);
  return popUp;
}

ILosePopUp* PopUpManager::ShowLosePopUp(const std::string& sourceName) {
  const Request request{"LosePopUp", sourceName, false, 0};
  Record(request);
  ILosePopUp* popUp = ShowTyped<ILosePopUp>(losePopUp, true);
  if (popUp)
    popUp->Init(sourceName);
  else
    WarnMissing(losePopUp, "lose");
  OnPopUpRequested.Raise(request);
  return popUp;
}

ISettingsPopUp* PopUpManager::ShowSettingsPopUp() {
  const Request request{"SettingsPopUp", "", false, 0};
  Record(request);
  ISettingsPopUp* popUp = ShowTyped<ISettingsPopUp>(settingsPopUp, true);
  // The event is raised even when the result is null, so listeners learn of the request, not of a
  // popup shown.
  OnPopUpRequested.Raise(request);
  return popUp;
}

IShopPopUp* PopUpManager::ShowShopPopUp() {
  const Request request{"ShopPopUp", "", false, 0};
  Record(request);
  IShopPopUp* popUp = ShowTyped<IShopPopUp>(shopPopUp, false);
  OnPopUpRequested.Raise(request);
  return popUp;
}

ISpecialSkinProgressPopUp* PopUpManager::ShowSpecialSkinProgressPopUp() {
  const Request request{"SpecialSkinProgressPopUp", "", false, 0};
  Record(request);
  ISpecialSkinProgressPopUp* popUp = ShowTyped<ISpecialSkinProgressPopUp>(skinPopUp, true);
  OnPopUpRequested.Raise(request);
  return popUp;
}

IWheelPopUp* PopUpManager::ShowWheelPopUp() {
  const Request request{"WheelPopUp", "", false, 0};
  Record(request);
  IWheelPopUp* popUp = ShowTyped<IWheelPopUp>(wheelPopUp, true);
  OnPopUpRequested.Raise(request);
  return popUp;
}

IInfoOkCancelPopUp* PopUpManager::ShowLvlsRewardPopUp(std::function<void()> onAcceptCallback) {
  const Request request{"LvlsRewardPopUp", "", false, 0};
  Record(request);
  IInfoOkCancelPopUp* popUp = ShowTyped<IInfoOkCancelPopUp>(infoRewardPopUp, true);
  if (popUp)
    popUp->SetData(std::move(onAcceptCallback), [] {});
  else
    WarnMissing(infoRewardPopUp, "reward");
  OnPopUpRequested.Raise(request);
  return popUp;
}

// ---- the request trace --------------------------------------------------------------------

void PopUpManager::Record(const Request& request) {
  std::string line = "[POPUP] " + request.popUp + " requested";
  if (!request.source.empty()) line += " (source: " + request.source + ")";
  sw::Log::Info(line);
  // Trimmed before the push, so a full history holds the newest request and the 63 before it.
  if (requests_.size() >= kRequestHistory) requests_.pop_front();
  requests_.push_back(request);
  Count(request);
}

// Popup and source form the key together, so lose popups requested from two sources give two
// entries. Requests that show nothing are counted too, as Record runs before the show.
void PopUpManager::Count(const Request& request) {
  for (RequestCount& c : counts_) {
    if (c.popUp == request.popUp && c.source == request.source) {
      ++c.count;
      return;
    }
  }
  counts_.push_back({request.popUp, request.source, 1});
}
