/*
 * Keeps a table of scene builders by build index and turns load requests into live scenes.
 * LoadScene outside a frame activates at once; inside a frame it joins a queue, as LoadSceneAsync
 * does in either case, and AdvanceLoads drains that queue from the front. Both routes end in
 * Activate, which in single mode tears down the old scenes, then creates the new one, makes it
 * active, runs its builder and raises sceneLoaded. The table, the queue and the handle counter are
 * function-local statics, so they exist from their first use, even during static initialization.
 */
#include "engine/core/scene.h"

#include <map>

#include "engine/core/engine_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"

namespace sw {

namespace {
struct SceneEntry {
  std::string name;
  SceneManager::Builder builder;
};
std::map<int, SceneEntry>& Registry() {
  static std::map<int, SceneEntry> registry;
  return registry;
}
std::vector<std::shared_ptr<AsyncOperation>>& PendingLoads() {
  static std::vector<std::shared_ptr<AsyncOperation>> loads;
  return loads;
}
// Handles start at 1, which leaves 0 for a Scene that Activate has not numbered yet.
int& NextHandle() {
  static int next = 1;
  return next;
}
}  // namespace

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
  for (GameObject* go : Engine::Get().objects())
    if (go && go->scene() == this && !go->transform()->parent()) out.push_back(go);
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  Registry()[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return Registry().count(buildIndex) > 0; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

// The map is walked in key order, so of two scenes with the same name the lower build index wins.
int SceneManager::BuildIndexByName(const std::string& name) {
  for (auto& [index, entry] : Registry())
    if (entry.name == name) return index;
  return -1;
}

Scene* SceneManager::GetActiveScene() { return EngineInternal::activeScene(); }

int SceneManager::sceneCount() { return static_cast<int>(EngineInternal::scenes().size()); }

// The scene list keeps ownership, so the pointer goes stale once a single-mode load clears the
// list.
Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = EngineInternal::scenes();
  return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(index)].get() : nullptr;
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
  static Event<Scene&, LoadSceneMode> event;
  return event;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
    return;
  }
  if (!Engine::Get().inFrame()) {
    Activate(buildIndex, mode);
    return;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  // Already at the activation threshold, so the next AdvanceLoads can activate it without the
  // kLoadFrames wait, unless an earlier load holds up the queue.
  op->progress_ = 0.9f;
  PendingLoads().push_back(op);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  PendingLoads().push_back(op);
  return op;
}

void SceneManager::CancelLoads() { PendingLoads().clear(); }

void SceneManager::AdvanceLoads() {
  auto& loads = PendingLoads();
  // Loads finish in the order they were asked for; a held one blocks the rest.
  for (auto& op : loads) {
    // Each call adds 0.3 plus a sliver that outweighs float rounding: 0.3001, 0.6002, then 0.9003
    // cut to exactly 0.9. Without the sliver the third step could land just under 0.9 and cost
    // another frame.
    if (op->progress_ < 0.9f) op->progress_ = std::min(0.9f, op->progress_ + 0.9f / kLoadFrames + 1e-4f);
  }
  while (!loads.empty()) {
    // The copied shared_ptr keeps the operation alive after the erase. It leaves the queue before
    // Activate, because builders and sceneLoaded handlers may queue further loads.
    auto op = loads.front();
    if (op->progress_ < 0.9f || !op->allowSceneActivation) break;
    loads.erase(loads.begin());
    Activate(op->buildIndex_, op->mode_);
    op->progress_ = 1.0f;
    op->done_ = true;
  }
}

void SceneManager::Activate(int buildIndex, LoadSceneMode mode) {
  auto it = Registry().find(buildIndex);
  if (it == Registry().end()) return;
  if (mode == LoadSceneMode::Single) {
    std::vector<GameObject*> roots;
    for (GameObject* go : Engine::Get().objects())
      if (go && go->scene() != EngineInternal::persistentScene() && !go->transform()->parent()) roots.push_back(go);
    // Ids are resolved again just before each destroy, so a root that has gone by then is skipped
    // instead of being reached through a stale pointer.
    std::vector<ObjectId> ids;
    for (GameObject* go : roots) ids.push_back(go->id());
    for (ObjectId id : ids)
      if (auto* go = static_cast<GameObject*>(Object::Resolve(id))) EngineInternal::DestroyNow(go);
    // Pending destroys are finished before the scenes are freed, since objects still point at
    // their Scene.
    EngineInternal::FlushDestroys();
    EngineInternal::scenes().clear();
  }
  auto scene = std::make_unique<Scene>();
  scene->handle_ = NextHandle()++;
  scene->buildIndex_ = buildIndex;
  scene->name_ = it->second.name;
  scene->loaded_ = true;
  Scene* raw = scene.get();
  EngineInternal::scenes().push_back(std::move(scene));
  // Set before the builder runs, so GetActiveScene already returns the new scene inside it.
  EngineInternal::SetActiveScene(raw);
  {
    // The scope closes before sceneLoaded is raised, so hooks held back during the build come
    // first. An empty builder simply leaves an empty scene.
    BuildScope build;
    if (it->second.builder) it->second.builder(*raw);
  }
  sceneLoaded().Raise(*raw, mode);
}

}  // namespace sw
