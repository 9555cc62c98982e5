// Interfaces every manager implements.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/core/scene_label.h"

class IContentLoadable {
 public:
  virtual ~IContentLoadable() = default;
  virtual void LoadContent() = 0;
  virtual void UnloadContent() = 0;
};

class IManager : public IContentLoadable {
 public:
  virtual bool HasContentOnScene(SceneLabel sceneLabel) = 0;
  virtual SceneLabel GetSceneLifeLabel() = 0;
  virtual std::string GetLocalizedKey() = 0;
  virtual void Initialize() = 0;
  /// The manager's class name ("GameManager"), as the settings assets list it.
  virtual std::string ManagerTypeName() const = 0;
};

/// A service the preloader waits for before it switches scenes.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  sw::Event<> OnInitialized;
  virtual void Initialize() = 0;
};
