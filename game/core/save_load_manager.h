// The save manager: the scene switch that turns saved files into live state,
// saving and loading of memento files, and the game reset.
//
// Memento files are written atomically (temporary file, flush, rename), so a
// crash or a full disk during a save never destroys the last good file.
// Reading tells damage from access (save_file.h): a file that opens but does
// not decode, holds impossible values or is larger than any save is kept
// beside it, renamed with an ".unreadable" suffix and the time, before the
// defaults are used; a file that cannot be read now (a named pipe, no
// permission, an I/O error) stays where it is, and its manager is not loaded,
// so nothing is saved over it in this run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folder_lock.h"
#include "engine/routines/routine.h"
#include "engine/serialize/object_format.h"
#include "game/core/i_saveable.h"
#include "game/core/manager_singleton_base.h"
#include "game/core/path_facade.h"
#include "game/core/save_file.h"
#include "game/util/utils_format.h"

class SaveLoadManager : public ManagerSingletonBase<SaveLoadManager> {
 public:
  std::string fileExtension = ".emberNest";
  const std::string& FileExtension() const { return fileExtension; }

  sw::Event<> OnResetCompleted;
  sw::Event<> OnSaveCompleted;

  /// Starts the scene switch as a routine of this manager and returns at once.
  void LoadTargetScene(const std::vector<IManager*>& managers, SceneLabel sceneLabel);
  /// Saves every loaded saveable manager that serves `currentScene`.
  void SaveGame(const std::vector<IManager*>& managers, SceneLabel currentScene);
  /// Resets every saveable manager and empties the progress folder.
  void ResetGame(const std::vector<IManager*>& managers);
  void DeleteCurrentSaveFiles();

  template <typename U>
  void SaveManager(const U& memento, const std::string& fileName, const std::string& directoryPath);
  /// The memento read from the file, or null (with the failed-load line, or, when the
  /// file cannot be read now, one red line of its own). `outcome` (if given) says which.
  template <typename U>
  std::unique_ptr<U> GetSavedManagerMemento(const std::string& fileName, const std::string& directoryPath,
                                            SaveRead* outcome = nullptr);

  std::string MementoPath(const std::string& fileName, const std::string& directoryPath) const {
    return directoryPath + "/" + fileName + fileExtension;
  }

  /// The routine of the last switch (tests).
  const sw::Routine& SwitchRoutine() const { return switchRoutine_; }

 private:
  sw::Routine SceneSwitch(std::vector<sw::Ref<sw::Component>> managers, SceneLabel sceneToLoad);
  sw::Routine switchRoutine_;
};

template <typename U>
void SaveLoadManager::SaveManager(const U& memento, const std::string& fileName, const std::string& directoryPath) {
  std::string path = MementoPath(fileName, directoryPath);
  std::string error;
  // Says so once if the data folder's lock was lost (the folder replaced).
  sw::FolderLock::CheckHeldByThisProcess();
  std::vector<uint8_t> bytes = sw::ToBytes(memento, TypeNameOf<U>());
  // Never write what the next start would refuse (and set aside, with all
  // the progress in it): the same size limit and the same sense checks.
  if (bytes.size() > kMaxSaveFileBytes) {
    error = std::to_string(bytes.size()) + " bytes, above the " + std::to_string(kMaxSaveFileBytes) + " a start reads";
  } else if constexpr (requires { memento.FindDamage(); }) {
    error = memento.FindDamage();
  }
  if (!error.empty() || !sw::WriteFileAtomic(path, bytes, &error)) {
    sw::Log::Error(SetColor("[SAVE] Failed to save memento: " + TypeNameOf<U>() + " at path: " + path + " (" + error +
                                "); the last good file is kept",
                            sw::Color(1, 0, 0, 1)));
    return;
  }
  sw::Log::Info(
      SetColor("[SAVE] Successfully saved memento: " + TypeNameOf<U>() + " at path: " + path, sw::Color(0, 1, 0, 1)));
}

template <typename U>
std::unique_ptr<U> SaveLoadManager::GetSavedManagerMemento(const std::string& fileName,
                                                           const std::string& directoryPath, SaveRead* outcome) {
  const sw::Color red(1, 0, 0, 1);
  std::string path = MementoPath(fileName, directoryPath);
  auto memento = std::make_unique<U>();
  SaveReadResult read = ReadSaveFile(path, TypeNameOf<U>(), *memento);
  if (outcome) *outcome = read.outcome;
  switch (read.outcome) {
    case SaveRead::Loaded:
      sw::Log::Info(SetColor("[LOAD] Successfully loaded memento: " + TypeNameOf<U>() + " at path: " + path,
                             sw::Color(0, 1, 0, 1)));
      return memento;
    case SaveRead::Unreachable:
      sw::Log::Error(SetColor("[LOAD] Cannot read memento: " + TypeNameOf<U>() + " at path: " + path + " (" +
                                  read.problem + "); the file is left as it is and nothing is saved over it",
                              red));
      return nullptr;
    case SaveRead::Damaged:
      sw::Log::Error(SetColor(
          "[LOAD] Memento file " + path + " is unreadable (" + read.problem + "); kept as " + read.keptAs, red));
      break;
    case SaveRead::Missing:
      break;
  }
  sw::Log::Info(SetColor("[LOAD] Failed loaded memento: " + TypeNameOf<U>() + " can't find at path: " + path, red));
  return nullptr;
}
