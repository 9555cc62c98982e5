// Component: behaviour attached to a GameObject, driven by the engine's hooks.
//
// Hook rules (the engine calls them; game code overrides them):
// - Awake: once, when the object is first active in the hierarchy (also for a
//   disabled component), before its OnEnable.
// - OnEnable / OnDisable: on every change of "enabled and active in hierarchy".
// - Start: once, before the first FixedUpdate/Update in which it is enabled.
// - Update / LateUpdate every frame, FixedUpdate every physics step, while enabled.
// - OnDestroy: once, when a component that was awake is destroyed (after OnDisable).
// - Trigger/collision hooks: delivered by the physics world after a step.
// A hook that throws is logged and the frame goes on.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace sw {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }

  /// The component's own switch ("enabled" of a behaviour).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy: between OnEnable and OnDisable.
  bool isActiveAndEnabled() const { return live_; }

  template <typename T>
  T* GetComponent() const;

  /// Routines started on this component that still run (the routine
  /// scheduler counts them).
  uint32_t routineCount() const { return routineCount_; }

 protected:
  Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

 private:
  friend class GameObject;
  friend class Engine;
  friend struct ComponentHooks;
  friend struct EngineInternal;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept here: asked for on every move
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;            // between OnEnable and OnDisable
  bool destroyedHooks_ = false;  // OnDestroy already ran
  int32_t liveIndex_ = -1;       // index in the engine's list of live components
  int32_t startIndex_ = -1;      // index in the engine's list of pending starts
  uint32_t routineCount_ = 0;
};

/// The physics world calls these to deliver contacts (hooks are protected).
struct ComponentHooks {
  static void TriggerEnter(Component& c, Collider* other);
  static void TriggerExit(Component& c, Collider* other);
  static void CollisionEnter(Component& c, const Collision& collision);
  static void CollisionExit(Component& c, const Collision& collision);
};

}  // namespace sw
