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
#include <type_traits>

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
  friend struct HookProbe;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept here: asked for on every move
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;                    // between OnEnable and OnDisable
  bool destroyedHooks_ = false;          // OnDestroy already ran
  int32_t liveIndex_ = -1;               // index in the engine's list of live components
  int32_t startIndex_ = -1;              // index in the engine's list of pending starts
  uint8_t frameHooks_ = 0x7;             // HookProbe bits: the per-frame hooks the class overrides
  int32_t hookIndex_[3] = {-1, -1, -1};  // index in the engine's list for each of those hooks
  uint32_t routineCount_ = 0;
};

/// Which of the per-frame hooks (FixedUpdate, Update, LateUpdate) a component
/// class overrides, worked out from its type when it is added, so the engine
/// calls only those. A hook counts as not overridden only when `T::Hook`
/// provably names Component's own empty body; an override anywhere between
/// (protected, private or public, calling the base or not) counts as one.
struct HookProbe {
  enum : uint8_t { kFixed = 1, kUpdate = 2, kLate = 4, kAll = 7 };

  // True only when `&T::hook` names Component's own body. An override that
  // cannot be named from here (not public) fails the requires-expression and
  // counts as an override, which is always safe.
#define SW_HOOK_INHERITED(hook)                                         \
  template <typename T>                                                 \
  static constexpr bool Inherits##hook() {                              \
    if constexpr (requires { &T::hook; })                               \
      return std::is_same_v<decltype(&T::hook), void (Component::*)()>; \
    else                                                                \
      return false;                                                     \
  }
  SW_HOOK_INHERITED(FixedUpdate)
  SW_HOOK_INHERITED(Update)
  SW_HOOK_INHERITED(LateUpdate)
#undef SW_HOOK_INHERITED

  template <typename T>
  static constexpr uint8_t Mask() {
    return static_cast<uint8_t>((InheritsFixedUpdate<T>() ? 0 : kFixed) | (InheritsUpdate<T>() ? 0 : kUpdate) |
                                (InheritsLateUpdate<T>() ? 0 : kLate));
  }
  template <typename T>
  static void Set(T& component) {
    static_cast<Component&>(component).frameHooks_ = Mask<T>();
  }
};

/// The physics world calls these to deliver contacts (hooks are protected).
struct ComponentHooks {
  static void TriggerEnter(Component& c, Collider* other);
  static void TriggerExit(Component& c, Collider* other);
  static void CollisionEnter(Component& c, const Collision& collision);
  static void CollisionExit(Component& c, const Collision& collision);
};

}  // namespace sw
