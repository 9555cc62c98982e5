/*
 * Tells the engine how to build the game: it registers named templates for the managers, popups,
 * player and road, and then the two scenes that spawn them. RegisterGameContent is the entry point
 * and has to run before a scene is entered. Entering a scene spawns the GameManager template,
 * whose lists name the manager templates to use, so names registered here and names in those lists
 * must match. The preloader's screen is put together directly in code, while the game scene spawns
 * its camera and HUD from templates.
 */
#include "game/content/game_content.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/camera/game_camera_content.h"
#include "game/content/level_popups_content.h"
#include "game/content/road_mix_content.h"
#include "game/core/game_manager.h"
#include "game/core/save_load_manager.h"
#include "game/crowd/player_content.h"
#include "game/crowd/user_input_manager.h"
#include "game/effects/effects_content.h"
#include "game/finales/finales_content.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/localization/language_manager.h"
#include "game/localization/localized_label.h"
#include "game/localization/text_keys.h"
#include "game/monetization/monetization_manager.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/obstacles/barricade_content.h"
#include "game/obstacles/hazards_content.h"
#include "game/obstacles/obstacles_content.h"
#include "game/player/player_manager.h"
#include "game/progress/user_settings_manager.h"
#include "game/rewards/game_leaderboard_manager.h"
#include "game/rewards/rewards_content.h"
#include "game/road/road_content.h"
#include "game/road/road_manager.h"
#include "game/screens/hud_content.h"
#include "game/screens/popup_shortcuts.h"
#include "game/screens/preloader_scene.h"
#include "game/services/app_version_displayer.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/services/screenshot_capturer.h"
#include "game/skins/units_manager.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/toast_overlay.h"
#include "game/ui/ui_kit.h"
#if SWARMWAY_CHEATS
#include "game/cheats/cheats_content.h"
#endif

namespace content {

namespace {

// Registers a template that is just an object with a `T` on it, for managers that need no values
// set from here. Managers with fields to fill have their own lambdas in RegisterGameContent. The
// lambda holds its own copy of `name`, because it runs long after this call has returned, and uses
// it as the object's name too.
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
    // The lists hold template names, not objects. A new manager therefore needs two edits: its
    // registration under the same name, and its place in this list, chosen by what it depends on.
    root->eventsCollection = {{"GameplayEvents"}};
    root->managersCollection = {{"SaveLoadManager"},
                                {"AppLifecycleManager"},
                                {"UserSettingsManager"},
                                {"AudioManager"},
                                {"HapticsManager"},
                                {"LanguageManager"},
                                {"UserInputManager"},
                                {"UnitsManager"},
                                {"PopUpManager"},
                                {"RoadManager"},
                                {"PlayerManager"},
                                {"GamePlayManager"},
                                {kGameSceneCameraManagerName},
                                {kVFXManagerName},
                                {"GameLeaderboardManager"},
                                {"OrloStuffManager"},
                                {"MonetizationManager"}};
#if SWARMWAY_CHEATS
    // The name comes from cheats_content.h, which is included under the same switch, so this line
    // cannot compile without it.
    root->debugOnlyCollection = {{kCheatsManagerTemplateName}};  // the cheat console
#endif
    go->AddComponent<ScreenshotCapturer>();  // F11, in every scene
    go->AddComponent<PopUpShortcuts>();      // Enter, Esc and the pad on the popups
    // Made as a child of the root object, not as a separate object in the scene.
    sw::GameObject::Create("ToastOverlay", go->transform())->AddComponent<ToastOverlay>();
    return go;
  });
}

// Builds the loading screen in two steps: first the visible parts, back to front from the sky to
// the labels, then the model, view and controller that work on them. The pointers to the bar,
// title and version label are kept in locals for that second step.
void BuildPreloaderScreen() {
  using namespace ui_kit;
  sw::GameObject* screen = MakeCanvas("PreloaderScreen", 0);
  sw::UIImage* sky = Shape(screen, {0.5f, 0.5f}, {1080, 1920}, {}, sw::Color::FromHex(0x8ED8FF), 0, "Sky");
  sky->gameObject()->GetComponent<sw::RectTransform>()->Stretch(-40, -40, -40, -40);
  sky->gradient = 0.3f;
  // The sky is decoration over the whole screen, so it must not catch presses. The dots below are
  // set the same way.
  sky->raycastTarget = false;
  // A little crowd of coloured dots over the title, the game in one picture.
  const sw::Color crowd[] = {palette::kBlue, palette::kOrange, palette::kGreen, palette::kGold};
  for (int i = 0; i < 12; ++i) {
    // Two rows of six, 70 apart, the second shifted by half a step and 62 lower. For i = 0 this
    // gives x = -175, y = 380; for i = 5, x = 175; for i = 6, x = -140, y = 318; and for i = 11, x
    // = 210. Four colours do not divide six evenly, so the second row starts on the third colour
    // and the rows do not repeat each other.
    float x = (i % 6) * 70.0f - 175.0f + (i / 6) * 35.0f;
    float y = 380.0f - (i / 6) * 62.0f;
    Shape(screen, {0.5f, 0.5f}, {56, 56}, {x, y}, crowd[i % 4], 28, "Member")->raycastTarget = false;
  }
  sw::Text* title = Label(screen, "SWARMWAY", {0.5f, 0.5f}, {1000, 260}, {0, 160}, 190, sw::Color::white(), 0.14f);
  sw::Text* tagline = Label(screen, "lead the crowd", {0.5f, 0.5f}, {800, 90}, {0, 10}, 64, palette::kInk, 0.0f);
  tagline->shadowOffset = {};
  Localize(tagline, text_keys::kTagline);
  sw::UIImage* bar = ProgressBar(screen, {0.5f, 0.0f}, {760, 70}, {0, 420});
  Localize(Label(screen, "LOADING", {0.5f, 0.0f}, {600, 70}, {0, 510}, 54, sw::Color::white(), 0.12f),
           text_keys::kLoading);
  // Left empty here; the label is handed to the AppVersionDisplayer at the end of this function.
  sw::Text* version = Label(screen, "", {1.0f, 0.0f}, {400, 60}, {-220, 60}, 40, palette::kInk, 0.0f);
  version->shadowOffset = {};

  auto* model = screen->AddComponent<PreloaderSceneModel>();
  model->nextSceneLabel = GAME;
  auto* view = screen->AddComponent<PreloaderSceneView>();
  view->loadingBar = bar;
  view->title = title->gameObject()->GetComponent<sw::RectTransform>();
  auto* controller = screen->AddComponent<PreloaderSceneController>();
  // The controller gets its two partners by hand, so both have to be added before this point.
  controller->model = model;
  controller->view = view;
  screen->AddComponent<AppVersionDisplayer>()->versionText = version;
}

// The shipped player template's values.
PlayerTemplateSettings GamePlayerSettings() {
  // Starts from the struct's defaults, so just the values that differ are written here. Both the
  // normal registration and the crowd cap below build on this function, which keeps them in step.
  PlayerTemplateSettings player;
  player.leftRightSpeed = 2.0f;  // across the whole road (10 m) with a drag of about a quarter of the screen
  return player;
}

}  // namespace

#if SWARMWAY_CHEATS
// Registers the player content with a crowd limit of `members`. Zero or a negative number
// registers the shipped values unchanged. It starts from fresh settings on each call, so an
// earlier cap does not carry over. RegisterGameContent registers the same content with the shipped
// values, so the order of the two calls matters.
void SetDevelopmentCrowdCap(int members) {
  PlayerTemplateSettings player = GamePlayerSettings();
  if (members > 0) {
    player.maxBalls = members;
    // The pool grows with the cap but never shrinks: with a pool of 200, a cap of 300 raises it to
    // 300, and a cap of 50 leaves it at 200.
    player.poolSize = std::max(player.poolSize, members);
  }
  RegisterPlayerContent(player);
}
#endif

// Fills the template and scene tables. The order of the manager registrations is not the order the
// managers are listed in: MonetizationManager is registered early here but stands last in the
// root's list, and that list is the one to edit when a dependency changes.
void RegisterGameContent() {
  RegisterManager<GameplayEvents>("GameplayEvents");
  RegisterManager<SaveLoadManager>("SaveLoadManager");
  RegisterManager<AppLifecycleManager>("AppLifecycleManager");
  RegisterManager<UserSettingsManager>("UserSettingsManager");
  RegisterManager<AudioManager>("AudioManager");
  RegisterManager<HapticsManager>("HapticsManager");
  RegisterManager<OrloStuffManager>("OrloStuffManager");
  RegisterManager<MonetizationManager>("MonetizationManager");
  sw::Templates::Register("LanguageManager", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("LanguageManager", parent);
    go->AddComponent<LanguageManager>()->language = Language::EN;  // the game's texts were written in English
    return go;
  });
  RegisterLevelPopUps();
  RegisterHudContent();
  sw::Templates::Register("PopUpManager", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("PopUpManager", parent);
    auto* popups = go->AddComponent<PopUpManager>();
    // Each slot gets the name of a popup's template, not a built window, so the names must match
    // those the popups are registered under.
    popups->startUIPopUp = {kStartPopUpName};
    popups->winUIPopUp = {kWinPopUpName};
    popups->settingsPopUp = {kSettingsPopUpName};
    popups->losePopUp = {kLosePopUpName};
    popups->shopPopUp = {kShopPopUpName};
    popups->skinPopUp = {kSkinPopUpName};
    popups->wheelPopUp = {kWheelPopUpName};
    popups->infoRewardPopUp = {kInfoRewardPopUpName};
    return go;
  });
  RegisterManager<UserInputManager>("UserInputManager");
  sw::Templates::Register("PlayerManager", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("PlayerManager", parent);
    // The manager gets the player's template by name; the template itself comes from
    // RegisterPlayerContent below.
    go->AddComponent<PlayerManager>()->playerTemplate = {kPlayerTemplateName};
    return go;
  });
  RegisterManager<UnitsManager>("UnitsManager");
  RegisterManager<GameLeaderboardManager>("GameLeaderboardManager");
  RegisterRewardsContent();
  RegisterRoadContent();
  RegisterPlayerContent(GamePlayerSettings());
  RegisterEffectsContent();
  RegisterObstaclesContent();
  RegisterBarricadeContent();
  RegisterHazardsContent();
  RegisterRoadMixContent();
  RegisterFinalesContent();
  // A press that starts on a button is not a drag on the road.
  UserInputManager::SetPointerOverUIQuery([] { return sw::UiSystem::IsPressOverUI(); });
  RegisterManager<GamePlayManager>("GamePlayManager");
  RegisterGameCameraContent();
#if SWARMWAY_CHEATS
  // Under the same switch as its include and the root's debug list: the three belong together, and
  // a build has either all of them or none.
  RegisterCheatsContent();
#endif
  RegisterRootManager();
  AddScreenTrackers();  // last: it wraps the screens registered above

  sw::SceneManager::Register(kPreloaderSceneIndex, "Preloader", [](sw::Scene&) {
    // Spawned before the screen, so the root is already in the scene while the labels and the
    // controller are being built.
    sw::Templates::Spawn("GameManager");
    BuildPreloaderScreen();
  });
  // The game scene carries a root manager too, so the game can start in it;
  // entered from the preloader, that copy removes itself.
  sw::SceneManager::Register(kGameSceneIndex, "Game", [](sw::Scene&) {
    sw::Templates::Spawn("GameManager");
    sw::GameObject* world = sw::GameObject::Create("GameSceneRoot");
    // The tag is RoadManager's own constant, so the name is written in one place. The object
    // starts out empty: the camera and HUD below are not put under it.
    world->SetTag(RoadManager::CONTAINER_TAG);
    sw::Templates::Spawn(kGameCameraTemplateName);
    sw::Templates::Spawn(kGameHudName);  // coins, level progress, refresh and freeze
  });
}

}  // namespace content
