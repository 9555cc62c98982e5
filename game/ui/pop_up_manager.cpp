#include "game/ui/pop_up_manager.h"

#include "engine/core/log.h"

void PopUpManager::Record(Request request, const sw::Template& popUpTemplate) {
  std::string line = "[POPUP] " + request.popUp + " requested";
  if (!request.source.empty()) line += " (source: " + request.source + ")";
  sw::Log::Info(line);
  requests_.push_back(request);
  if (popUpTemplate.IsSet()) {
    sw::Ref<sw::GameObject>& open = open_[popUpTemplate.name];
    if (!open || open->IsMarkedForDestroy()) open = popUpTemplate.Spawn();
    if (open) {
      std::vector<IPopUpRequestReceiver*> receivers;
      open->GetComponents(receivers);
      for (IPopUpRequestReceiver* r : receivers) r->OnPopUpRequested(requests_.back());
    }
  }
  OnPopUpRequested.Raise(requests_.back());
}

void PopUpManager::ShowStartUIPopUp(const std::string& sourceName, bool wasRestart) {
  Record({"StartUIPopUp", sourceName, wasRestart, 0}, startUIPopUp);
}

void PopUpManager::ShowWinUIPopUp(int wallsCounter) { Record({"WinUIPopUp", "", false, wallsCounter}, winUIPopUp); }

void PopUpManager::ShowLosePopUp(const std::string& sourceName) { Record({"LosePopUp", sourceName, false, 0}, losePopUp); }

void PopUpManager::ShowSpecialSkinProgressPopUp() { Record({"SpecialSkinProgressPopUp", "", false, 0}, skinPopUp); }
