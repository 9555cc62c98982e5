// The root manager: spawns every manager from its three template lists,
// keeps them across scene loads and initialises them once.
#pragma once

#include <vector>

#include "engine/core/templates.h"
#include "game/core/manager_singleton_base.h"

class GameManager : public ManagerSingletonBase<GameManager> {
 public:
  std::vector<sw::Template> managersCollection;   // service managers, spawned second
  std::vector<sw::Template> eventsCollection;     // event hubs, spawned first
  std::vector<sw::Template> debugOnlyCollection;  // spawned last, debug builds only

  sw::Event<SceneLabel> OnSceneLabelChanged;

  SceneLabel ActualSetScene() const { return actualScene_; }
  /// Every spawned manager, in spawn order.
  const std::vector<IManager*>& Managers() const { return managers_; }

  void LoadTargetScene(SceneLabel scene);
  void SaveGame();
  void ResetGame();

 protected:
  void Awake() override;
  void Start() override;
  void OnSceneSwitched(sw::Scene& scene) override;

 private:
  SceneLabel actualScene_ = static_cast<SceneLabel>(0);
  std::vector<IManager*> managers_;  // children of this object, alive as long as it is
};

/// Saves progress when the app goes to the background or the manager is
/// disabled (as on quitting), on the menu and game scenes only.
class AppLifecycleManager : public ManagerSingletonBase<AppLifecycleManager> {
 protected:
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

 private:
  static void SaveIfInPlayableScene();
};
