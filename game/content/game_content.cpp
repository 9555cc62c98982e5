#include "game/content/game_content.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "game/core/game_manager.h"
#include "game/core/preloader_scene.h"
#include "game/core/save_load_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/levelflow/player_manager.h"
#include "game/progress/user_settings_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/services/screenshot_capturer.h"
#include "game/ui/pop_up_manager.h"

namespace content {

namespace {

template <typename T>
void RegisterManager(const std::string& name) {
  sw::Templates::Register(name, [name](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(name, parent);
    go->AddComponent<T>();
    return go;
  });
}

// The root manager's template lists, in the order the managers depend on
// each other: settings before audio, road before player, player before the
// level flow and the camera.
void RegisterRootManager() {
  sw::Templates::Register("GameManager", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("GameManager", parent);
    auto* root = go->AddComponent<GameManager>();
    root->eventsCollection = {{"GameplayEvents"}};
    root->managersCollection = {{"SaveLoadManager"}, {"AppLifecycleManager"}, {"UserSettingsManager"},
                                {"AudioManager"},    {"HapticsManager"},      {"PopUpManager"},
                                {"PlayerManager"},   {"GamePlayManager"}};
    root->debugOnlyCollection = {};
    go->AddComponent<ScreenshotCapturer>();  // F11, in every scene
    return go;
  });
}

void BuildPreloaderScreen() {
  sw::GameObject* screen = sw::GameObject::Create("PreloaderScreen");
  auto* model = screen->AddComponent<PreloaderSceneModel>();
  model->nextSceneLabel = GAME;
  auto* view = screen->AddComponent<PreloaderSceneView>();
  auto* controller = screen->AddComponent<PreloaderSceneController>();
  controller->model = model;
  controller->view = view;
}

}  // namespace

void RegisterGameContent() {
  RegisterManager<GameplayEvents>("GameplayEvents");
  RegisterManager<SaveLoadManager>("SaveLoadManager");
  RegisterManager<AppLifecycleManager>("AppLifecycleManager");
  RegisterManager<UserSettingsManager>("UserSettingsManager");
  RegisterManager<AudioManager>("AudioManager");
  RegisterManager<HapticsManager>("HapticsManager");
  RegisterManager<PopUpManager>("PopUpManager");
  RegisterManager<PlayerManager>("PlayerManager");
  RegisterManager<GamePlayManager>("GamePlayManager");
  RegisterRootManager();

  sw::SceneManager::Register(kPreloaderSceneIndex, "Preloader", [](sw::Scene&) {
    sw::Templates::Spawn("GameManager");
    BuildPreloaderScreen();
  });
  // The game scene carries a root manager too, so the game can start in it;
  // entered from the preloader, that copy removes itself.
  sw::SceneManager::Register(kGameSceneIndex, "Game", [](sw::Scene&) {
    sw::Templates::Spawn("GameManager");
    sw::GameObject::Create("GameSceneRoot");
  });
}

}  // namespace content
