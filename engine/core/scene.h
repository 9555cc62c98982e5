// Scenes and the scene manager.
//
// A scene is made by a builder function registered under a build index.
// LoadSceneAsync starts a load that reports progress; while activation is
// held back the progress stops at 0.9. Activation (at the end of a frame)
// replaces the loaded scenes in single mode: their objects are destroyed,
// except those kept with DontDestroyOnLoad. Then the builder runs and
// sceneLoaded is raised.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace sw {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  int handle() const { return handle_; }
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  /// Root objects of this scene, in creation order.
  void GetRootGameObjects(std::vector<GameObject*>& out) const;

 private:
  friend class SceneManager;
  friend class Engine;
  int handle_ = 0;
  int buildIndex_ = -1;
  std::string name_;
  bool loaded_ = false;
};

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Single;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  /// Registers (or replaces) the scene of a build index.
  static void Register(int buildIndex, std::string name, Builder builder);
  static bool IsRegistered(int buildIndex);
  static int sceneCountInBuildSettings();
  static int BuildIndexByName(const std::string& name);

  static Scene* GetActiveScene();
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  /// Loads at once when called outside a frame, else at the end of this frame.
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads over the next frames; null (with an error line) for an unknown index.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  /// Raised after a scene's builder ran and its objects are awake and enabled.
  static Event<Scene&, LoadSceneMode>& sceneLoaded();

  /// Frames a background load takes to reach 0.9.
  static constexpr int kLoadFrames = 3;

 private:
  friend class Engine;
  static void AdvanceLoads();  // end of frame
  static void CancelLoads();   // engine reset
  static void Activate(int buildIndex, LoadSceneMode mode);
};

}  // namespace sw
