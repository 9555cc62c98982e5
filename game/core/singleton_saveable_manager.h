// Base of saveable managers: a manager tied to its memento class U and to a
// file name. Load reads the memento (or keeps defaults), Save writes it. A
// file that cannot be read now leaves the manager not loaded, so the scene
// switch and SaveGame never write over it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "game/core/save_load_manager.h"

template <typename T, typename U>
class SingletonSaveableManager : public ManagerSingletonBase<T>, public ISaveable {
 public:
  /// File name without extension; the class name unless changed.
  std::string saveFileName = TypeNameOf<T>();
  const std::string& SaveFileName() const { return saveFileName; }
  bool IsLoaded() const override { return isLoaded_; }

  void Load(const std::string& directoryPath) override {
    std::unique_ptr<U> memento;
    SaveRead outcome = SaveRead::Missing;
    if (SaveLoadManager* saves = SaveLoadManager::Instance())
      memento = saves->template GetSavedManagerMemento<U>(SaveFileName(), directoryPath, &outcome);
    if (outcome == SaveRead::Unreachable) return;  // reported; the data and IsLoaded stay as they were
    if (memento) {
      LoadManager(*memento);
    } else {
      sw::Log::Info(SetColor("[LOAD] Manager " + TypeNameOf<T>() + " has no saved memento and contains default data",
                             sw::Color(1, 0.92156863f, 0.015686275f, 1)));
    }
    isLoaded_ = true;
  }

  void Save(const std::string& directoryPath) override {
    (void)directoryPath;  // always the progress folder
    U memento;
    memento.CreateMemento(this);
    if (SaveLoadManager* saves = SaveLoadManager::Instance())
      saves->SaveManager(memento, SaveFileName(), PathFacade::CurrentPath().ProgressDataSavePath());
  }

  void ResetGameData() override {}
  virtual void LoadManager(U& memento) = 0;

 private:
  bool isLoaded_ = false;
};
