// Helpers for the camera tests: a small game with the managers the camera
// works with (level flow, road, player, the camera scene manager), the real
// road, player and camera templates, and a scripted finger. The game scene
// is entered through the scene switch, as the game does.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/math/random.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "game/camera/game_camera_content.h"
#include "game/camera/game_camera_controller.h"
#include "game/camera/game_scene_camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/path_facade.h"
#include "game/core/save_load_manager.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/user_input_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/player/player_manager.h"
#include "game/road/road_content.h"
#include "game/road/road_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/register_manager.h"
#include "tests/support/temp_folder.h"

namespace camera_test {

namespace fs = std::filesystem;

using sw::test::RegisterManager;

class CameraGameTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fs::create_directories(assets.path() / "Settings");
    for (auto& f : fs::directory_iterator(fs::path(SWARMWAY_SOURCE_DIR) / "assets/Settings"))
      fs::copy_file(f.path(), assets.path() / "Settings" / f.path().filename());
    UseRoad({"Segment_Straight", "Segment_BendRight", "Segment_Straight"});
    sw::Resources::SetRoot(assets.path());
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    sw::Random::Get().SetSeed(7);
    sw::Routines::Install();
    sw::Tweens::Install();
    sw::Input::SetSource(&input);
    RegisterGame();
  }
  void TearDown() override {
    sw::Input::SetSource(nullptr);
    FlushDestroys();
    EngineTest::TearDown();
    sw::Templates::Clear();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
    sw::Resources::SetRoot(fs::path(SWARMWAY_SOURCE_DIR) / "assets");
  }

  /// Every level gets a road of these segments (call before EnterGame),
  /// closed by `endSegment` when one is named (else the table's default end).
  void UseRoad(std::initializer_list<const char*> segments, const char* endSegment = nullptr) {
    std::string list;
    for (const char* s : segments) list += std::string(list.empty() ? "" : ", ") + "\"" + s + "\"";
    const std::string end = endSegment ? std::string(R"("endSegment": ")") + endSegment + "\", " : "";
    sw::test::WriteText(assets.path() / "Settings/RoadGeneratorSettings.json",
                        R"({"settings": {"IsUsingSegments": true},
                            "lvlsCollection": [{"lvlThreshold": 9999, )" +
                            end + R"("maxSegments": )" + std::to_string(segments.size()) + R"(, "segments": [)" + list +
                            R"(]}],
                            "roadsCollection": []})");
  }

  /// The preloader, then the switch into the game scene: road, ball, a
  /// stopped level and the camera refreshed by its manager.
  void EnterGame() {
    // The Preloader scene spawns the GameManager that the scene switch below is called on, so it
    // has to come first.
    sw::SceneManager::LoadScene(0);
    Frame();
    GameManager::Instance()->LoadTargetScene(GAME);
    // Waits up to 150 frames, or 2.5 s of game time, for the ball. It gives up without failing, so
    // a test that needs the ball should check for null.
    for (int i = 0; i < 150 && !Ball(); ++i) Frame();
    Frame();
  }
  void StartRun() { GamePlayManager::Instance()->StartLvlGame(LevelSources::LOGIN_GAME, false, false); }

  /// One frame with input sampled first, as the platform loop does.
  void Frame() {
    // Sampling first lets the tick see the input the test has just set. The step is fixed, so 60
    // calls make one second of game time.
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Null until the manager exists and has a player, which is what the wait in EnterGame polls for.
  static PlayerBall* Ball() { return PlayerManager::Instance() ? PlayerManager::Instance()->CurrentPlayer() : nullptr; }
  static GameCameraController* Controller() { return sw::FindObjectOfType<GameCameraController>(); }
  static sw::Camera* Lens() { return Controller() ? Controller()->GetComponent<sw::Camera>() : nullptr; }
  // Unlike Lens, this and BallPosition do not check for null, so call them only once EnterGame has
  // brought up the camera and the ball.
  static sw::Vector3 CameraPosition() { return Controller()->transform()->position(); }
  static sw::Vector3 BallPosition() { return Ball()->transform()->position(); }
  /// The camera's place in the ball's frame: behind it (along ForwardDirection), above it, to its side.
  static sw::Vector3 OffsetInBallFrame() {
    // Projects the offset on the ball's axes, with height taken straight from world y. With the
    // ball at the origin facing (-1, 0, 0), a camera at (10, 8, 0) gives -10 forward and 8 up, so
    // behind is negative.
    sw::Vector3 d = CameraPosition() - BallPosition();
    return {sw::Vector3::Dot(d, Ball()->ForwardDirection()), d.y, sw::Vector3::Dot(d, Ball()->SideAxis())};
  }
  static float Yaw(const sw::Transform* t) { return t->eulerAngles().y; }
  /// a - b in degrees, in -180..180.
  static float YawDifference(float a, float b) {
    // Adding 540 keeps fmod's input positive for angles in 0..360, since fmod keeps the sign of
    // its input. For 350 and 10: 340 + 540 = 880, modulo 360 is 160, minus 180 is -20. A
    // difference of exactly 180 comes out as -180.
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return d;
  }

  sw::test::TempFolder assets, data;
  sw::ScriptedInput input;

 private:
  void RegisterGame() {
    sw::Templates::Clear();
    RegisterManager<GameplayEvents>("GameplayEvents");
    RegisterManager<SaveLoadManager>("SaveLoadManager");
    RegisterManager<UserInputManager>("UserInputManager");
    RegisterManager<GamePlayManager>("GamePlayManager");
    // Needs its own factory because the player template's name must be set on the component.
    sw::Templates::Register("PlayerManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("PlayerManager", parent);
      go->AddComponent<PlayerManager>()->playerTemplate = {content::kPlayerTemplateName};
      return go;
    });
    content::RegisterRoadContent();
    content::RegisterPlayerContent();
    content::RegisterGameCameraContent();
    sw::Templates::Register("GameManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("GameManager", parent);
      auto* root = go->AddComponent<GameManager>();
      root->eventsCollection = {{"GameplayEvents"}};
      // These are template names, so each must match a registration. RoadManager and the camera
      // manager have none of their own here and rely on the content calls above.
      root->managersCollection = {{"SaveLoadManager"}, {"UserInputManager"}, {"RoadManager"},
                                  {"PlayerManager"},   {"GamePlayManager"},  {content::kGameSceneCameraManagerName}};
      return go;
    });
    // The scene bodies run when a scene is loaded, not here, so they may spawn any template
    // registered by then.
    sw::SceneManager::Register(0, "Preloader", [](sw::Scene&) { sw::Templates::Spawn("GameManager"); });
    sw::SceneManager::Register(1, "Game", [](sw::Scene&) {
      sw::Templates::Spawn("GameManager");
      sw::GameObject::Create("GameSceneRoot")->SetTag(RoadManager::CONTAINER_TAG);
      sw::Templates::Spawn(content::kGameCameraTemplateName);
    });
  }
};

}  // namespace camera_test
