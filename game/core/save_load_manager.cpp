/*
 * Moves the managers from one scene to the next, and saves or resets them on request. A switch is
 * a routine in two passes: the first unloads each manager and saves or loads its data before the
 * new scene is requested, the second loads content after that scene is activated. Between them the
 * scene loads asynchronously with its activation held back. An exception in one manager's step is
 * logged and does not stop the others.
 */
#include "game/core/save_load_manager.h"

#include <exception>

namespace {
const sw::Color kGreen(0, 1, 0, 1);
const sw::Color kMagenta(1, 0, 1, 1);

// Runs one manager's step of the scene switch; whatever it throws is logged
// as "{message}!: at {manager} during the scene switch" and the switch goes on.
template <class Step>
void RunSwitchStep(IManager* manager, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    // No stack traces in C++: the second part names where it happened.
    sw::Log::Error(std::string(e.what()) + "!: at " + manager->ManagerTypeName() + " during the scene switch");
  } catch (...) { sw::Log::Error("unknown exception!: at " + manager->ManagerTypeName() + " during the scene switch"); }
}
}  // namespace

void SaveLoadManager::LoadTargetScene(const std::vector<IManager*>& managers, SceneLabel sceneLabel) {
  std::vector<sw::Ref<sw::Component>> refs;
  refs.reserve(managers.size());
  for (IManager* m : managers) refs.emplace_back(dynamic_cast<sw::Component*>(m));
  // The references are handed over by value, since the routine outlives this call and the caller's
  // vector may not.
  switchRoutine_ = sw::Routines::Start(this, SceneSwitch(std::move(refs), sceneLabel));
}

sw::Routine SaveLoadManager::SceneSwitch(std::vector<sw::Ref<sw::Component>> managers, SceneLabel sceneToLoad) {
  co_await sw::NextFrame();
  const std::string savePath = PathFacade::CurrentPath().ProgressDataSavePath();

  for (sw::Ref<sw::Component>& ref : managers) {
    auto* manager = dynamic_cast<IManager*>(ref.Get());
    if (manager) {
      RunSwitchStep(manager, [&] {
        bool has = manager->HasContentOnScene(sceneToLoad);
        manager->UnloadContent();
        if (auto* saveable = dynamic_cast<ISaveable*>(manager)) {
          if (has) {
            // Save comes before Load, so a manager already loaded reads back what it just wrote.
            // One not loaded skips Save, which keeps its defaults from replacing the file.
            if (saveable->IsLoaded()) saveable->Save(savePath);
            saveable->Load(savePath);
          } else if (saveable->IsLoaded()) {
            saveable->Save(savePath);
          }
        }
      });
    }
    // Paid for every entry, even one that is no longer a manager: 20 entries take about one
    // second.
    co_await sw::WaitSeconds(0.05f);
  }

  const ManagersContentSetup* setup = ManagersContentSetup::Instance();
  int buildIndex = setup ? setup->GetSceneIndexByLabel(sceneToLoad) : -1;
  // A negative index ends the switch here, before the second pass.
  if (buildIndex < 0) co_return;
  std::shared_ptr<sw::AsyncOperation> load = sw::SceneManager::LoadSceneAsync(buildIndex, sw::LoadSceneMode::Single);
  if (!load) co_return;
  load->allowSceneActivation = false;

  while (!load->isDone() && load->progress() < 0.9f) co_await sw::NextFrame();
  co_await sw::WaitSeconds(1.0f);
  load->allowSceneActivation = true;
  // Activation happens at the end of this frame; the next physics step comes after it.
  co_await sw::NextPhysicsStep();

  for (sw::Ref<sw::Component>& ref : managers) {
    auto* manager = dynamic_cast<IManager*>(ref.Get());
    if (!manager) continue;
    RunSwitchStep(manager, [&] {
      if (manager->HasContentOnScene(sceneToLoad)) manager->LoadContent();
    });
  }
  sw::Log::Info(SetColor("Zaladowano scene " + SceneLabelName(sceneToLoad), kGreen));
  co_await sw::NextFrame();
}

void SaveLoadManager::SaveGame(const std::vector<IManager*>& managers, SceneLabel currentScene) {
  for (IManager* manager : managers) {
    auto* saveable = dynamic_cast<ISaveable*>(manager);
    // SingletonSaveableManager ignores this path and writes to the progress folder, so an empty
    // one will do.
    if (saveable && manager->HasContentOnScene(currentScene) && saveable->IsLoaded()) saveable->Save("");
  }
  OnSaveCompleted.Raise();
}

void SaveLoadManager::ResetGame(const std::vector<IManager*>& managers) {
  for (IManager* manager : managers) {
    if (auto* saveable = dynamic_cast<ISaveable*>(manager)) saveable->ResetGameData();
    sw::Log::Info(SetColor("Manager: " + manager->ManagerTypeName() + " - zresetowany", kMagenta));
  }
  // Files go after the managers' own reset, and listeners are told once both are done.
  DeleteCurrentSaveFiles();
  OnResetCompleted.Raise();
}

void SaveLoadManager::DeleteCurrentSaveFiles() { PathFacade::CurrentPath().ResetProgressDataPathContent(); }
