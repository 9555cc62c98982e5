// Engine internals: the object store, activation, deferred destruction,
// builders, scenes, the routine link and writable frame timing.
//
// For the engine's own parts only: GameObject, Component, Transform,
// templates, SceneManager, Time and its siblings, the routine scheduler and
// the platform backends. Game code uses engine.h and the object headers;
// tests reach in only through tests/support/engine_fixture.h. Every call here
// assumes the main thread and the rules of engine.h (never change the object
// tree while it is walked).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"  // RegisterObject takes ownership

namespace sw {

struct EngineInternal {
  // ---- object store and activation (GameObject, Component, Transform) ----

  /// Takes ownership of a new object; inside a builder its hooks wait for EndBuild.
  static void RegisterObject(GameObject* go, std::unique_ptr<GameObject> owned) {
    engine().RegisterObject(go, std::move(owned));
  }
  /// Runs Awake, OnEnable or OnDisable as the component's switches now ask.
  static void RefreshComponent(Component& c) { engine().RefreshComponent(c); }
  /// Settles active-in-hierarchy below `go`, then runs the hooks that changed;
  /// a deactivated component's routines stop.
  static void RefreshSubtree(GameObject& go) { engine().RefreshSubtree(go); }

  // ---- destruction (Destroy, DestroyImmediate, SceneManager) --------------

  /// Queues an object already flagged by Destroy() for the end of the frame.
  static void MarkDestroy(Object* object) { engine().MarkDestroy(object); }
  /// At once, with its subtree. Hooks may destroy more; an object already
  /// being destroyed is left alone.
  static void DestroyNow(GameObject* go) { engine().DestroyNow(go); }
  static void DestroyComponentNow(Component* c) { engine().DestroyComponentNow(c); }
  /// Destroys everything queued, including what their hooks queue.
  static void FlushDestroys() { engine().FlushDestroys(); }

  // ---- template builders (BuildScope), nestable ---------------------------

  static void BeginBuild() { engine().BeginBuild(); }
  /// The outermost scope's end runs the held-back hooks of every built object.
  static void EndBuild() { engine().EndBuild(); }
  static bool building() { return engine().buildDepth_ > 0; }

  // ---- scenes (SceneManager, DontDestroyOnLoad) ----------------------------

  static Scene* activeScene() { return engine().activeScene_; }
  static void SetActiveScene(Scene* scene) { engine().activeScene_ = scene; }
  /// The scene of objects kept with DontDestroyOnLoad; never unloaded.
  static Scene* persistentScene() { return engine().persistentScene_.get(); }
  /// Loaded scenes in load order, the persistent one not among them.
  static std::vector<std::unique_ptr<Scene>>& scenes() { return engine().scenes_; }

  // ---- routines (the routine scheduler) ------------------------------------

  /// Called when a component's object is deactivated or the component is
  /// destroyed while routines it started still run.
  static void SetRoutineStopper(std::function<void(Component&)> stop) { engine().stopRoutines_ = std::move(stop); }
  static void RoutineStarted(Component& c) { ++c.routineCount_; }
  static void RoutineStopped(Component& c) {
    if (c.routineCount_ > 0) --c.routineCount_;
  }

  // ---- frame timing and application state -----------------------------------

  /// Writable state behind Time, Application and Screen (their setters).
  static Engine::TimeState& time() { return engine().time_; }
  static Engine::AppState& app() { return engine().app_; }
  /// The platform backend, once its window is open. The clock leaves (or
  /// returns to) its deterministic source with it.
  static void SetHeadless(bool headless) {
    engine().app_.headless = headless;
    Clock::UseDeterministic(headless);
  }

 private:
  static Engine& engine() { return Engine::Get(); }
};

}  // namespace sw
