/*
 * Runs the object world: it owns the game objects, switches components on and off, drives their
 * hooks frame by frame and frees what was marked for destruction. RefreshComponent moves a
 * component on or off the live and per-hook lists, Tick walks those lists in a fixed order, and
 * MarkDestroy queues ids that FlushDestroys handles at the end of the frame. Hooks can change the
 * world while it is being walked, so list entries are set to null and closed up later by
 * CompactLists, and objects are held across hooks as ids that are resolved again.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"

// Index
//  - hook calls
//  - object store and activation
//  - destruction
//  - the frame
//  - reset and shutdown

namespace sw {

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() {
  persistentScene_ = std::make_unique<Scene>();
  persistentScene_->name_ = "DontDestroyOnLoad";
  persistentScene_->handle_ = -1;
  persistentScene_->loaded_ = true;
  live_.reserve(1024);
  pendingStart_.reserve(256);
  pendingDestroy_.reserve(256);
  CreateUntitledScene();
}

void Engine::CreateUntitledScene() {
  // Objects made before any scene is loaded live here until the first load.
  auto scene = std::make_unique<Scene>();
  scene->name_ = "Untitled";
  scene->handle_ = 0;
  scene->loaded_ = true;
  activeScene_ = scene.get();
  scenes_.push_back(std::move(scene));
}

// ---- hook calls ------------------------------------------------------------

namespace {
// Runs one hook and logs what it throws instead of passing it on, so the caller's bookkeeping
// after the hook, such as --iterating_, is still reached.
template <typename Fn>
void Guard(Component& c, const char* hook, Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + hook + " of " + c.name() + " (" + typeid(c).name() + "): " + e.what());
  } catch (...) { Log::Error(std::string("Unknown exception in ") + hook + " of " + c.name()); }
}
}  // namespace

// ---- object store and activation -----------------------------------------

void Engine::RegisterObject(GameObject* go, std::unique_ptr<GameObject> owned) {
  go->storeIndex_ = static_cast<int32_t>(objectStore_.size());
  objectStore_.push_back(std::move(owned));
  objectList_.push_back(go);
  if (go->building_) builtObjects_.push_back(go);
}

// Brings one component in line with its object's state: Awake if it is due, then on or off the
// live lists. Calling it again without a change does nothing, because shouldLive then equals
// live_. Objects still being built or already dying are left alone, and so is the transform.
void Engine::RefreshComponent(Component& c) {
  GameObject* go = c.gameObject_;
  if (!go || go->building_ || go->dying_ || c.destroyedHooks_) return;
  if (&c == go->transform_) return;
  if (go->activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
    if (go->dying_ || c.destroyedHooks_) return;
  }
  bool shouldLive = c.awoken_ && c.enabled_ && go->activeInHierarchy_;
  if (shouldLive == c.live_) return;
  if (!shouldLive) {
    LeaveLive(c);
    return;
  }
  c.live_ = true;
  c.liveIndex_ = static_cast<int32_t>(live_.size());
  live_.push_back(&c);
  for (int h = 0; h < 3; ++h) {
    // Bit h of the mask stands for list h: a mask of 5 puts the component on lists 0 (FixedUpdate)
    // and 2 (LateUpdate).
    if (!(c.frameHooks_ & (1u << h))) continue;
    c.hookIndex_[h] = static_cast<int32_t>(hookLive_[h].size());
    hookLive_[h].push_back(&c);
  }
  if (!c.started_ && c.startIndex_ < 0) {
    c.startIndex_ = static_cast<int32_t>(pendingStart_.size());
    pendingStart_.push_back(&c);
  }
  // Runs after the lists are filled, so an OnEnable that disables the component again finds valid
  // indices for LeaveLive to clear.
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::LeaveLive(Component& c) {
  // Cleared before OnDisable runs, so a refresh from inside the hook sees the component as already
  // off and does not disable it twice.
  c.live_ = false;
  if (c.liveIndex_ >= 0) {
    live_[static_cast<size_t>(c.liveIndex_)] = nullptr;  // compacted once nobody walks the list
    liveDirty_ = true;
    c.liveIndex_ = -1;
  }
  for (int h = 0; h < 3; ++h) {
    if (c.hookIndex_[h] < 0) continue;
    hookLive_[h][static_cast<size_t>(c.hookIndex_[h])] = nullptr;
    c.hookIndex_[h] = -1;
  }
  Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::RefreshSubtree(GameObject& root) {
  if (root.building_) {
    // Inside a builder: keep the flags right, hooks wait for EndBuild.
    Transform* p = root.transform_->parent_;
    root.activeInHierarchy_ = root.activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    for (Transform* child : root.transform_->children_) RefreshSubtree(*child->gameObject());
    return;
  }
  // First settle every flag of the subtree, then run hooks, so a hook reading
  // another object's state sees the final picture.
  std::vector<GameObject*> changed;
  auto settle = [&](auto& self, GameObject& go) -> void {
    Transform* p = go.transform_->parent_;
    bool now = go.activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // An unchanged flag ends the descent, since the children depend on this object only through
    // that flag.
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    changed.push_back(&go);
    for (Transform* child : go.transform_->children_) self(self, *child->gameObject());
  };
  settle(settle, root);
  std::vector<ObjectId> ids;
  ids.reserve(changed.size());
  for (GameObject* go : changed) ids.push_back(go->id());
  for (ObjectId id : ids) {
    auto* go = static_cast<GameObject*>(Object::Resolve(id));
    if (!go || go->dying_) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      RefreshComponent(c);
      // Only an inactive object stops its components' routines here; switching off enabled_ alone
      // does not.
      if (!go->activeInHierarchy_ && c.routineCount_ > 0 && stopRoutines_) stopRoutines_(c);
    }
  }
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  // Only the outermost EndBuild does the work; with two nested builders the first call lowers the
  // depth from 2 to 1 and returns.
  if (--buildDepth_ > 0) return;
  std::vector<ObjectId> ids;
  ids.reserve(builtObjects_.size());
  for (GameObject* go : builtObjects_) {
    go->building_ = false;
    ids.push_back(go->id());
  }
  // Emptied before any hook runs, because Awake or OnEnable may build objects of their own and
  // register them here.
  builtObjects_.clear();
  for (ObjectId id : ids) {
    auto* go = static_cast<GameObject*>(Object::Resolve(id));
    if (!go) continue;
    Transform* p = go->transform_->parent_;
    go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  }
  for (ObjectId id : ids) {
    auto* go = static_cast<GameObject*>(Object::Resolve(id));
    if (!go || go->dying_) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) RefreshComponent(*go->components_[i]);
  }
}

size_t Engine::liveComponentCount() const {
  size_t n = 0;
  for (Component* c : live_) n += c ? 1 : 0;
  return n;
}

// ---- destruction -----------------------------------------------------------

void Engine::MarkDestroy(Object* object) { pendingDestroy_.push_back(object->id()); }

// A component about to go: off the live list (OnDisable), its routines stopped.
void Engine::StopForDestroy(Component& c) {
  if (c.live_) LeaveLive(c);
  if (c.routineCount_ > 0 && stopRoutines_) stopRoutines_(c);
}

// OnDestroy once (only a component that was awake gets it); a pending Start
// is dropped.
void Engine::RunOnDestroy(Component& c) {
  if (c.awoken_ && !c.destroyedHooks_) {
    // Set before the hook, so a nested teardown cannot run OnDestroy again and RefreshComponent no
    // longer revives the component.
    c.destroyedHooks_ = true;
    Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  if (c.startIndex_ >= 0) {
    pendingStart_[static_cast<size_t>(c.startIndex_)] = nullptr;
    c.startIndex_ = -1;
  }
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  if (!go || c == go->transform_) return;
  StopForDestroy(*c);
  RunOnDestroy(*c);
  auto& list = go->components_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == c) {
      list.erase(list.begin() + static_cast<long>(i));
      break;
    }
  }
}

// Destroys an object and its subtree at once, in passes. For a root A with a child B the order is
// OnDisable on A then B, OnDestroy on A then B, then B is freed before A. Ids are resolved afresh
// in each pass, so parts a hook has already freed drop out.
void Engine::DestroyNow(GameObject* root) {
  if (!root || root->dying_) return;
  // Gather the subtree (pre-order) as ids: hooks may destroy parts of it.
  std::vector<ObjectId> tree;
  auto gather = [&](auto& self, GameObject* go) -> void {
    tree.push_back(go->id());
    for (Transform* child : go->transform_->children_) self(self, child->gameObject());
  };
  gather(gather, root);
  auto resolve = [](ObjectId id) { return static_cast<GameObject*>(Object::Resolve(id)); };

  // The whole tree is disabled before the first OnDestroy runs.
  for (ObjectId id : tree) {
    GameObject* go = resolve(id);
    if (!go) continue;
    go->markedForDestroy_ = true;
    for (size_t i = 0; i < go->components_.size(); ++i) StopForDestroy(*go->components_[i]);
    // From here a nested DestroyNow on this object returns at once and RefreshComponent ignores
    // its components.
    go->dying_ = true;
  }
  for (ObjectId id : tree) {
    GameObject* go = resolve(id);
    if (!go) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) RunOnDestroy(*go->components_[i]);
  }
  FreeTree(tree);
}

// Unlinks the tree (pre-order ids, root first) from its parent, then frees
// children before parents. Entries a hook already freed are skipped.
void Engine::FreeTree(const std::vector<ObjectId>& tree) {
  auto resolve = [](ObjectId id) { return static_cast<GameObject*>(Object::Resolve(id)); };
  if (GameObject* r = resolve(tree.front())) {
    if (Transform* p = r->transform_->parent_) {
      auto& c = p->children_;
      c.erase(std::find(c.begin(), c.end(), r->transform_));
      r->transform_->parent_ = nullptr;
    }
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* go = resolve(*it);
    if (!go) continue;
    // Children that a hook moved elsewhere survive as roots of their own.
    for (Transform* child : go->transform_->children_) { child->parent_ = nullptr; }
    go->transform_->children_.clear();
    if (Transform* p = go->transform_->parent_) {
      auto& c = p->children_;
      c.erase(std::find(c.begin(), c.end(), go->transform_));
    }
    size_t index = static_cast<size_t>(go->storeIndex_);
    // The slot stays as a null, so the storeIndex_ of later objects still fits until CompactLists
    // renumbers them.
    objectList_[index] = nullptr;
    objectsDirty_ = true;
    objectStore_[index].reset();  // deletes the object and its components
  }
}

// Works in rounds: the queue is swapped out first, so objects that hooks mark meanwhile land in
// the next round, and the loop ends when a round marks nothing. An object queued twice no longer
// resolves the second time and is skipped.
void Engine::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectId> ids;
    ids.swap(pendingDestroy_);
    for (ObjectId id : ids) {
      Object* o = Object::Resolve(id);
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
}

// Closes the gaps left by nulls, keeping the order and rewriting the stored indices: from A, null,
// C the entry C moves to slot 1 and its liveIndex_ becomes 1. It does nothing while a walk is
// running, as moving entries would make the walk skip some.
void Engine::CompactLists() {
  if (iterating_ > 0) return;
  if (liveDirty_) {
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
      if (Component* c = live_[r]) {
        c->liveIndex_ = static_cast<int32_t>(w);
        live_[w++] = c;
      }
    }
    live_.resize(w);
    for (int h = 0; h < 3; ++h) {
      auto& list = hookLive_[h];
      w = 0;
      for (size_t r = 0; r < list.size(); ++r) {
        if (Component* c = list[r]) {
          c->hookIndex_[h] = static_cast<int32_t>(w);
          list[w++] = c;
        }
      }
      list.resize(w);
    }
    liveDirty_ = false;
  }
  if (objectsDirty_) {
    size_t w = 0;
    for (size_t r = 0; r < objectStore_.size(); ++r) {
      if (objectStore_[r]) {
        objectStore_[r]->storeIndex_ = static_cast<int32_t>(w);
        if (w != r) objectStore_[w] = std::move(objectStore_[r]);
        objectList_[w] = objectStore_[w].get();
        ++w;
      }
    }
    objectStore_.resize(w);
    objectList_.resize(w);
    objectsDirty_ = false;
  }
}

// ---- the frame -------------------------------------------------------------

void Engine::RunPendingStarts() {
  // Start may enable further components; they start in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    pendingStart_[i] = nullptr;
    c->startIndex_ = -1;
    if (c->started_) continue;
    if (!c->live_) continue;  // disabled before it started: OnEnable queues it again
    c->started_ = true;
    Guard(*c, "Start", [&] { c->Start(); });
  }
  pendingStart_.clear();
}

template <typename Fn>
void Engine::ForLive(Fn fn) {
  ++iterating_;
  // The count is taken once, so components that go live during the walk wait for the next one.
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && c->live_ && c->started_) fn(*c);
  }
  --iterating_;
}

// Only the components whose class overrides the hook are on its list.
template <typename Fn>
void Engine::ForHook(int hook, Fn fn) {
  ++iterating_;
  const std::vector<Component*>& list = hookLive_[hook];
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c && c->live_ && c->started_) fn(*c);
  }
  --iterating_;
}

void Engine::SortedInsert(std::vector<Entry>& list, Subsystem* s, int order) {
  // upper_bound puts a new entry behind those of equal order, so ties run in the order they were
  // added.
  auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, const Entry& e) { return o < e.order; });
  list.insert(it, Entry{s, order});
}

void Engine::AddSubsystem(Subsystem* s, int fixedOrder, int updateOrder, int renderOrder, int endOrder) {
  RemoveSubsystem(s);
  SortedInsert(fixed_, s, fixedOrder);
  SortedInsert(update_, s, updateOrder);
  SortedInsert(render_, s, renderOrder);
  SortedInsert(end_, s, endOrder);
}

void Engine::RemoveSubsystem(Subsystem* s) {
  for (auto* list : {&fixed_, &update_, &render_, &end_})
    std::erase_if(*list, [&](const Entry& e) { return e.subsystem == s; });
}

void Engine::AdvanceClock(double realDeltaSeconds) {
  TimeState& t = time_;
  float realDt = static_cast<float>(std::max(0.0, realDeltaSeconds));
  t.unscaledDeltaTime = realDt;
  // With a maximum of 0.1 and a scale of 0.5, a frame of 2 s gives a deltaTime of 0.05, while
  // unscaledDeltaTime stays 2.
  t.deltaTime = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
  t.realtime += realDeltaSeconds;
  t.unscaledTime += realDt;
  t.time += t.deltaTime;
  ++t.frameCount;
}

// Turns frame time into whole fixed steps and carries the rest over: with a step of 0.02 and an
// empty accumulator, a deltaTime of 0.05 runs two steps and leaves 0.01. The 1e-6 margin keeps
// float rounding from putting off a step that is due. A step length of zero or less runs none,
// which also avoids an endless loop.
void Engine::RunPhysicsSteps() {
  TimeState& t = time_;
  t.accumulator += t.deltaTime;
  while (t.fixedDeltaTime > 0.0f && t.accumulator >= t.fixedDeltaTime - 1e-6f) {
    t.accumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    // Components enabled since the last step must get Start before their first FixedUpdate, as
    // ForHook skips those not started.
    RunPendingStarts();
    ForHook(0, [](Component& c) { Guard(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
    for (size_t i = 0; i < fixed_.size(); ++i) fixed_[i].subsystem->FixedStep();
    t.inFixedStep = false;
    CompactLists();
  }
}

// Runs one frame. The destroy queue is flushed only near the end, so a component queued by
// MarkDestroy during Update is still on its lists when LateUpdate is called.
void Engine::Tick(double realDeltaSeconds) {
  inFrame_ = true;
  app_.playing = true;
  AdvanceClock(realDeltaSeconds);
  CompactLists();

  // 2. physics steps
  RunPhysicsSteps();

  // 3. Start, Update
  RunPendingStarts();
  ForHook(1, [](Component& c) { Guard(c, "Update", [&] { c.Update(); }); });
  CompactLists();

  // 4. frame routines, tweens
  for (size_t i = 0; i < update_.size(); ++i) update_[i].subsystem->AfterUpdate();

  // 5. LateUpdate
  ForHook(2, [](Component& c) { Guard(c, "LateUpdate", [&] { c.LateUpdate(); }); });
  CompactLists();

  // 6. rendering
  for (size_t i = 0; i < render_.size(); ++i) render_[i].subsystem->Render();

  // 7. end of frame
  for (size_t i = 0; i < end_.size(); ++i) end_[i].subsystem->EndOfFrame();
  FlushDestroys();
  SceneManager::AdvanceLoads();
  FlushDestroys();
  CompactLists();
  inFrame_ = false;
}

void Engine::SendApplicationPause(bool paused) {
  ForLive([paused](Component& c) { Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

// ---- reset and shutdown ----------------------------------------------------

void Engine::Shutdown() {
  ++iterating_;
  for (size_t i = 0; i < live_.size(); ++i)
    if (Component* c = live_[i]) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  --iterating_;
  // Roots first, in creation order; each takes its children with it.
  for (size_t i = 0; i < objectList_.size(); ++i) {
    GameObject* go = objectList_[i];
    if (go && !go->transform_->parent_) DestroyNow(go);
  }
  FlushDestroys();
  // Catches objects the root pass left behind, such as a child that lost its parent after the loop
  // had gone past it.
  for (size_t i = 0; i < objectList_.size(); ++i)
    if (objectList_[i]) DestroyNow(objectList_[i]);
  CompactLists();
  app_.playing = false;
}

void Engine::Reset(const EngineConfig& config) {
  // Comes first because the hooks it runs may still use the old scenes, clock and lists, which the
  // lines below throw away.
  Shutdown();
  pendingDestroy_.clear();
  pendingStart_.clear();
  live_.clear();
  for (auto& list : hookLive_) list.clear();
  builtObjects_.clear();
  buildDepth_ = 0;
  scenes_.clear();
  activeScene_ = nullptr;
  SceneManager::sceneLoaded().Clear();
  SceneManager::CancelLoads();
  time_ = TimeState{};
  time_.fixedDeltaTime = config.fixedDeltaTime;
  app_ = AppState{};
  app_.headless = config.headless;
  Clock::UseDeterministic(config.headless);
  Random::Get().SetSeed(config.seed);
  GuidSource::Get().SetSeed(config.seed);
  Input::SetSource(nullptr);
  CreateUntitledScene();
  // A subsystem has one entry in each of the four lists, so walking one list notifies it once;
  // this happens last, when the new state is ready.
  for (auto& e : fixed_) e.subsystem->OnEngineReset();
}

}  // namespace sw
