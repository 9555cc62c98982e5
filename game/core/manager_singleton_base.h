// Base of every manager: one component per class, reached through Instance().
//
// Life of a manager: spawned by the root manager (Awake stores the instance,
// OnEnable subscribes to scene loads), Initialize() once after every manager
// is spawned (AttachEvents), Start runs BrodcastEvents, every scene load calls
// OnSceneSwitched, each scene switch calls UnloadContent / LoadContent, and
// OnDisable unsubscribes and runs DetachEvents. A subclass that overrides one
// of these calls the base version first.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/listed.h"
#include "engine/core/scene.h"
#include "game/core/i_manager.h"
#include "game/core/managers_content_setup.h"
#include "game/core/type_name.h"

/// The instance rule alone: Instance() is the stored component, or the first
/// live one when it is missing (from the list of instances, never a walk of
/// the scene).
template <typename T>
class SingletonBase : public sw::Component, public sw::Listed<T> {
 public:
  static T* Instance() {
    if (!instance) instance = sw::Listed<T>::FirstActive();
    return instance.Get();
  }

 protected:
  void Awake() override { instance = static_cast<T*>(this); }
  static inline sw::Ref<T> instance;
};

template <typename T>
class ManagerSingletonBase : public sw::Component, public IManager, public sw::Listed<T> {
 public:
  /// The stored instance; when missing (never set or destroyed), the first live
  /// T (from the list of instances, never a walk of the scene), stored for next
  /// time. Null when there is none.
  static T* Instance() {
    if (!instance) instance = sw::Listed<T>::FirstActive();
    return instance.Get();
  }

  // Slot order of the manager's virtual operations.
  void LoadContent() override {}
  void UnloadContent() override {}
  void Initialize() override { AttachEvents(); }
  virtual void AttachEvents() {}

  bool HasContentOnScene(SceneLabel sceneLabel) override {
    const ManagersContentSetup* setup = ManagersContentSetup::Instance();
    if (!setup) return false;
    int flags = setup->GetSceneLabelByManagerType(ManagerTypeName());
    return (flags & NO_SET) != 0 || (sceneLabel & flags) == sceneLabel;
  }
  SceneLabel GetSceneLifeLabel() override {
    const ManagersContentSetup* setup = ManagersContentSetup::Instance();
    return setup ? setup->GetSceneLabelByManagerType(ManagerTypeName()) : NO_SET;
  }
  std::string GetLocalizedKey() override {
    const ManagersContentSetup* setup = ManagersContentSetup::Instance();
    return setup ? setup->GetLocalizedKeyByType(ManagerTypeName()) : std::string();
  }
  std::string ManagerTypeName() const override { return TypeNameOf<T>(); }

 protected:
  void Awake() override { instance = static_cast<T*>(this); }
  void Start() override { BrodcastEvents(); }
  void OnEnable() override {
    sceneLoaded_ = sw::SceneManager::sceneLoaded().Subscribe(
        [this](sw::Scene& scene, sw::LoadSceneMode) { OnSceneSwitched(scene); });
  }
  void OnDisable() override {
    sceneLoaded_.Disconnect();
    DetachEvents();
  }
  virtual void DetachEvents() {}
  virtual void BrodcastEvents() {}
  virtual void OnSceneSwitched(sw::Scene& scene) { (void)scene; }

  static inline sw::Ref<T> instance;

 private:
  sw::ScopedConnection sceneLoaded_;
};
