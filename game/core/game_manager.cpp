/*
 * Spawns the managers under one root object that outlives scene loads, then hands the list of them
 * to SaveLoadManager for every load, save and reset. Each scene load reaches OnSceneSwitched,
 * which turns the build index into the current label. Start, SaveGame and the lifecycle manager's
 * own saving all depend on that label.
 */
#include "game/core/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/save_load_manager.h"
#include "game/util/utils_scene.h"

void GameManager::Awake() {
  std::vector<GameManager*> roots;
  sw::FindObjectsOfType(roots);
  if (roots.size() > 1) {
    // The root manager that came first survives a reload of its scene.
    gameObject()->SetActive(false);
    sw::Destroy(gameObject());
    // Leaving before the base Awake keeps the stored instance on the first root, and no second set
    // of managers is spawned.
    return;
  }
  ManagerSingletonBase::Awake();
  sw::DontDestroyOnLoad(gameObject());

  std::vector<const sw::Template*> spawnList;
  for (auto& t : eventsCollection) spawnList.push_back(&t);
  for (auto& t : managersCollection) spawnList.push_back(&t);
  if (BuildVersionSettings::IsDebugRun())
    for (auto& t : debugOnlyCollection) spawnList.push_back(&t);

  for (const sw::Template* t : spawnList) {
    sw::GameObject* copy = t->Spawn();
    if (!copy) continue;
    ResetParent(copy->transform(), transform(), true);
    // Only the first IManager on a copy is recorded; another one on the same object would get no
    // Initialize, save or reset from here.
    for (auto& c : copy->components()) {
      if (auto* manager = dynamic_cast<IManager*>(c.get())) {
        managers_.push_back(manager);
        break;
      }
    }
  }
  std::string names;
  for (IManager* manager : managers_) names += (names.empty() ? "" : ", ") + manager->ManagerTypeName();
  sw::Log::Info("[GameManager] Spawned " + std::to_string(managers_.size()) + " managers: " + names);
  // A separate loop, so that every manager exists before the first AttachEvents runs and may look
  // up another.
  for (IManager* manager : managers_) manager->Initialize();
}

void GameManager::Start() {
  ManagerSingletonBase::Start();
  sw::Application::SetVSyncCount(0);
  sw::Application::SetTargetFrameRate(60);
  // Starting directly in the game scene still goes through the full switch, because that is what
  // loads the managers' saves and content.
  if (actualScene_ == GAME) LoadTargetScene(GAME);
}

void GameManager::OnSceneSwitched(sw::Scene& scene) {
  ManagerSingletonBase::OnSceneSwitched(scene);
  const ManagersContentSetup* setup = ManagersContentSetup::Instance();
  actualScene_ = setup ? setup->GetSceneLabelBySceneIndex(scene.buildIndex()) : NO_SET;
  OnSceneLabelChanged.Raise(actualScene_);
}

void GameManager::LoadTargetScene(SceneLabel scene) {
  if (SaveLoadManager* saves = SaveLoadManager::Instance()) saves->LoadTargetScene(managers_, scene);
}

void GameManager::SaveGame() {
  if (SaveLoadManager* saves = SaveLoadManager::Instance()) saves->SaveGame(managers_, actualScene_);
}

void GameManager::ResetGame() {
  if (SaveLoadManager* saves = SaveLoadManager::Instance()) saves->ResetGame(managers_);
}

void AppLifecycleManager::SaveIfInPlayableScene() {
  GameManager* root = GameManager::Instance();
  if (root && (root->ActualSetScene() == MAIN_MENU || root->ActualSetScene() == GAME)) root->SaveGame();
}

void AppLifecycleManager::OnApplicationPause(bool paused) {
  if (paused) SaveIfInPlayableScene();
}

void AppLifecycleManager::OnDisable() {
  ManagerSingletonBase::OnDisable();
  SaveIfInPlayableScene();
}
