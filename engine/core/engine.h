// The engine: owner of every object, the scenes, time, and the frame.
//
// One frame, in this order (the same windowed and headless):
//  1. input sampling (Input::Sample, main-thread queue: the platform loop);
//  2. physics steps while the accumulator allows: FixedUpdate hooks, then
//     each subsystem's FixedStep (physics-step routines, then simulation
//     and contact callbacks);
//  3. Start of newly enabled components, then Update hooks;
//  4. subsystems' AfterUpdate (frame routines, then tweens);
//  5. LateUpdate hooks;
//  6. subsystems' Render;
//  7. subsystems' EndOfFrame (end-of-frame routines), deferred destroys,
//     scene loads and activation.
// Spawns and destroys during a phase never disturb the lists being walked.
//
// This is what game code and the platform loop use. The object model, the
// scenes and the routine scheduler work through engine_internal.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace sw {

class GameObject;
class Component;
class Object;
class Scene;

/// A part of the engine that runs in the frame phases (routines, tweens,
/// physics, rendering). Lower `order` runs first within a phase.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void FixedStep() {}
  virtual void AfterUpdate() {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
  /// The engine is being reset: drop everything that refers to objects.
  virtual void OnEngineReset() {}
};

enum class SubsystemOrder : int {
  PhysicsRoutines = 100,
  Physics = 200,
  FrameRoutines = 100,
  Tweens = 200,
  Render = 100,
  EndOfFrameRoutines = 100,
};

struct EngineConfig {
  bool headless = true;  // also puts Clock on its deterministic source
  float fixedDeltaTime = 0.02f;
  uint64_t seed = 0x5eed;
};

class Engine {
 public:
  static Engine& Get();

  /// Destroys every object and scene, clears registries and time; leaves the
  /// registered subsystems in place. Tests call it between cases.
  void Reset(const EngineConfig& config = {});
  /// Quit path: OnApplicationQuit on every live component, then every object
  /// is destroyed (OnDisable, OnDestroy).
  void Shutdown();

  /// Runs phases 2 to 7 of one frame that lasted `realDeltaSeconds`.
  void Tick(double realDeltaSeconds);
  bool inFrame() const { return inFrame_; }

  void AddSubsystem(Subsystem* subsystem, int fixedOrder, int updateOrder, int renderOrder, int endOrder);
  void RemoveSubsystem(Subsystem* subsystem);

  /// Delivers application pause/resume to every live component.
  void SendApplicationPause(bool paused);

  /// Every object, in creation order; null entries are destroyed objects (up to
  /// an eighth of the list is left so before it is closed up): skip them.
  const std::vector<GameObject*>& objects() const { return objectList_; }
  size_t liveComponentCount() const;

  /// Frame timing as the last Tick left it. Read it through Time; change it
  /// through Time's setters.
  struct TimeState {
    float deltaTime = 0.0f;  // scaled, capped at maximumDeltaTime
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    // Summed in double: a float sum of frame lengths loses a share of every
    // frame once it is past a few thousand seconds, and the frame clock and
    // the physics clock (summed in other steps) drift apart by seconds in a
    // long session, so a wait begun in a physics step and checked in a frame
    // ran late by as much.
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;  // sum of the real frame lengths given to Tick
    int64_t frameCount = 0;
    bool inFixedStep = false;
    float maximumDeltaTime = 0.3333333f;
    float accumulator = 0.0f;  // game time not yet covered by physics steps
  };
  /// What the loop and the window are asked for. Read it through Application
  /// and Screen.
  struct AppState {
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool headless = true;  // the platform clears it once a window is open
    bool playing = false;
    bool quitRequested = false;
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 96.0f;
  };
  const TimeState& time() const { return time_; }
  const AppState& app() const { return app_; }

 private:
  // The object model, the scenes, the routine scheduler and the platform
  // reach the rest through EngineInternal (engine/core/engine_internal.h).
  friend struct EngineInternal;

  Engine();
  template <typename Fn>
  void ForLive(Fn fn);
  template <typename Fn>
  void ForHook(int hook, Fn fn);
  void RunPendingStarts();
  void CreateUntitledScene();
  void CompactLists();
  void AdvanceClock(double realDeltaSeconds);
  void RunPhysicsSteps();

  // object store and activation
  void RegisterObject(GameObject* go, std::unique_ptr<GameObject> owned);
  void RefreshComponent(Component& c);
  void RefreshSubtree(GameObject& go);
  void LeaveLive(Component& c);
  void BeginBuild();
  void EndBuild();

  // destruction
  void MarkDestroy(Object* object);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void FlushDestroys();
  void StopForDestroy(Component& c);
  void RunOnDestroy(Component& c);
  void FreeTree(const std::vector<ObjectId>& tree);

  struct Entry {
    Subsystem* subsystem;
    int order;
  };
  void SortedInsert(std::vector<Entry>& list, Subsystem* s, int order);

  std::vector<std::unique_ptr<GameObject>> objectStore_;
  std::vector<GameObject*> objectList_;  // mirrors objectStore_, for iteration
  std::vector<Component*> live_;         // enabled and active, in enable order
  // The live components whose class overrides FixedUpdate, Update and
  // LateUpdate (HookProbe order), each in enable order like live_.
  std::vector<Component*> hookLive_[3];
  std::vector<Component*> pendingStart_;
  std::vector<ObjectId> pendingDestroy_;  // ids: a pending object may go first with its parent
  std::vector<GameObject*> builtObjects_;
  int buildDepth_ = 0;
  int iterating_ = 0;
  size_t liveHoles_ = 0;    // nulls left in live_ (CompactLists)
  size_t objectHoles_ = 0;  // nulls left in objectList_
  bool inFrame_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistentScene_;
  Scene* activeScene_ = nullptr;

  std::vector<Entry> fixed_, update_, render_, end_;
  std::function<void(Component&)> stopRoutines_;  // set by the routine scheduler

  TimeState time_;
  AppState app_;
};

}  // namespace sw
