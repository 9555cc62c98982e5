#include "game/core/save_load_manager.h"

#include <exception>
#include <system_error>

#include "engine/core/time.h"

namespace {
const sw::Color kGreen(0, 1, 0, 1);
const sw::Color kMagenta(1, 0, 1, 1);
}  // namespace

void SaveLoadManager::LoadTargetScene(const std::vector<IManager*>& managers, SceneLabel sceneLabel) {
  std::vector<sw::Ref<sw::Component>> refs;
  refs.reserve(managers.size());
  for (IManager* m : managers) refs.emplace_back(dynamic_cast<sw::Component*>(m));
  switchRoutine_ = sw::Routines::Start(this, SceneSwitch(std::move(refs), sceneLabel));
}

sw::Routine SaveLoadManager::SceneSwitch(std::vector<sw::Ref<sw::Component>> managers, SceneLabel sceneToLoad) {
  co_await sw::NextFrame();
  const std::string savePath = PathFacade::CurrentPath().ProgressDataSavePath();

  for (sw::Ref<sw::Component>& ref : managers) {
    auto* manager = dynamic_cast<IManager*>(ref.Get());
    if (manager) {
      try {
        bool has = manager->HasContentOnScene(sceneToLoad);
        manager->UnloadContent();
        if (auto* saveable = dynamic_cast<ISaveable*>(manager)) {
          if (has) {
            if (saveable->IsLoaded()) saveable->Save(savePath);
            saveable->Load(savePath);
          } else if (saveable->IsLoaded()) {
            saveable->Save(savePath);
          }
        }
      } catch (const std::exception& e) {
        // No stack traces in C++: the second part names where it happened.
        sw::Log::Error(std::string(e.what()) + "!: at " + manager->ManagerTypeName() + " during the scene switch");
      }
    }
    co_await sw::WaitSeconds(0.05f);
  }

  const ManagersContentSetup* setup = ManagersContentSetup::Instance();
  int buildIndex = setup ? setup->GetSceneIndexByLabel(sceneToLoad) : -1;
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
    if (manager && manager->HasContentOnScene(sceneToLoad)) manager->LoadContent();
  }
  sw::Log::Info(SetColor("Zaladowano scene " + SceneLabelName(sceneToLoad), kGreen));
  co_await sw::NextFrame();
}

void SaveLoadManager::SaveGame(const std::vector<IManager*>& managers, SceneLabel currentScene) {
  for (IManager* manager : managers) {
    auto* saveable = dynamic_cast<ISaveable*>(manager);
    if (saveable && manager->HasContentOnScene(currentScene) && saveable->IsLoaded()) saveable->Save("");
  }
  OnSaveCompleted.Raise();
}

void SaveLoadManager::ResetGame(const std::vector<IManager*>& managers) {
  for (IManager* manager : managers) {
    if (auto* saveable = dynamic_cast<ISaveable*>(manager)) saveable->ResetGameData();
    sw::Log::Info(SetColor("Manager: " + manager->ManagerTypeName() + " - zresetowany", kMagenta));
  }
  DeleteCurrentSaveFiles();
  OnResetCompleted.Raise();
}

void SaveLoadManager::DeleteCurrentSaveFiles() { PathFacade::CurrentPath().ResetProgressDataPathContent(); }

std::string SaveLoadManager::KeepUnreadableFile(const std::string& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string target = path + ".unreadable-" + stamp;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec); ++n)
    target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  std::filesystem::rename(path, target, ec);
  return ec ? std::string() : target;
}
