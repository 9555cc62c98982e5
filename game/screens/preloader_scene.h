// The preloader screen: shows the game's name and a loading bar, waits one
// second, lets the services it lists report in, then asks the root manager
// to switch to the next scene.
#pragma once

#include <memory>
#include <vector>

#include "engine/routines/routine.h"
#include "game/core/i_manager.h"
#include "game/ui/ui_screen.h"

class PreloaderSceneController : public UIController {};

class PreloaderSceneModel : public UIModel {
 public:
  SceneLabel nextSceneLabel = GAME;  // set by the template
  /// Services that must report before the switch; nothing adds to it in this game.
  std::vector<IInitializable*> InitializeManagers;
  int InitializedCounter = 0;

  void Initialize() override;
  void LoadNextScene();
  void HandleManagerInitialized();
  /// Seconds the screen has waited, for the loading bar.
  float WaitedSeconds() const;
  static constexpr float kWaitSeconds = 1.0f;

 private:
  sw::Routine PreloaderRoutine();
  sw::Routine routine_;
  std::vector<sw::ScopedConnection> connections_;
  float startTime_ = -1.0f;
};

namespace sw {
class UIImage;
class RectTransform;
}  // namespace sw

class PreloaderSceneView : public UIView {
 public:
  sw::Ref<sw::UIImage> loadingBar;  // set by the template
  sw::Ref<sw::RectTransform> title;

  void Initialize() override;
  /// 0..1: the wait, then the scene load (what the loading bar shows).
  float Progress() const;

 protected:
  void Update() override;
};
