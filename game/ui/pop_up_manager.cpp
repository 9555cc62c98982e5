#include "game/ui/pop_up_manager.h"

#include "engine/core/log.h"

void PopUpManager::Record(Request request, const sw::Template& popUpTemplate) {
  std::string line = "[POPUP] " + request.popUp + " requested";
  if (!request.source.empty()) line += " (source: " + request.source + ")";
  sw::Log::Info(line);
  if (requests_.size() >= kRequestHistory) requests_.pop_front();
  requests_.push_back(request);
  Count(request);
  // Receivers and listeners get this call's own copy: they may request more
  // popups, and the history may drop its entry meanwhile.
  if (popUpTemplate.IsSet()) {
    sw::Ref<sw::GameObject>& open = open_[popUpTemplate.name];
    if (!open || open->IsMarkedForDestroy()) open = popUpTemplate.Spawn();
    if (open) {
      std::vector<IPopUpRequestReceiver*> receivers;
      open->GetComponents(receivers);
      for (IPopUpRequestReceiver* r : receivers) r->OnPopUpRequested(request);
    }
  }
  OnPopUpRequested.Raise(request);
}

void PopUpManager::Count(const Request& request) {
  for (RequestCount& c : counts_) {
    if (c.popUp == request.popUp && c.source == request.source) {
      ++c.count;
      return;
    }
  }
  counts_.push_back({request.popUp, request.source, 1});
}

void PopUpManager::ShowStartUIPopUp(const std::string& sourceName, bool wasRestart) {
  Record({"StartUIPopUp", sourceName, wasRestart, 0}, startUIPopUp);
}

void PopUpManager::ShowWinUIPopUp(int wallsCounter) { Record({"WinUIPopUp", "", false, wallsCounter}, winUIPopUp); }

void PopUpManager::ShowLosePopUp(const std::string& sourceName) { Record({"LosePopUp", sourceName, false, 0}, losePopUp); }

void PopUpManager::ShowSpecialSkinProgressPopUp() { Record({"SpecialSkinProgressPopUp", "", false, 0}, skinPopUp); }
