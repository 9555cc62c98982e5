// The preloader routine: one second after the screen's first frame, the
// services it lists are initialised one per frame, and once every one has
// reported (or failed) the switch to the next scene starts, once.
#include "game/screens/preloader_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "game/core/game_manager.h"
#include "game/core/path_facade.h"
#include "game/core/save_load_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/register_manager.h"
#include "tests/support/temp_folder.h"

// Counts the scene switches that reach it: each switch unloads every manager once.
class SwitchRecorder : public ManagerSingletonBase<SwitchRecorder> {
 public:
  int unloads = 0;
  void UnloadContent() override { ++unloads; }
};

namespace {

class FakeService : public IInitializable {
 public:
  // The mode picks what Initialize does. ReportsLater only counts the call, and the test raises
  // OnInitialized itself; ReportsAtOnce raises it before Initialize returns; Throws never raises
  // it.
  enum Mode { ReportsLater, ReportsAtOnce, Throws } mode;
  explicit FakeService(Mode m) : mode(m) {}
  int initializeCalls = 0;
  void Initialize() override {
    // Counted before the throw, so a failed attempt still shows as one call.
    ++initializeCalls;
    if (mode == Throws) throw std::runtime_error("no network");
    if (mode == ReportsAtOnce) OnInitialized.Raise();
  }
};

using sw::test::RegisterManager;

class PreloaderSceneTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Routines::Install();
    sw::Paths::SetDataDir(data_.path());
    PathFacade::Reset();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/game_core/release");
    RegisterManager<SaveLoadManager>("SaveLoadManager");
    RegisterManager<SwitchRecorder>("SwitchRecorder");
    sw::Templates::Register("GameManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("GameManager", parent);
      // The names must match those registered above. The recorder stands after the save manager,
      // so its count goes up only once the save manager has had its turn in the switch.
      go->AddComponent<GameManager>()->managersCollection = {{"SaveLoadManager"}, {"SwitchRecorder"}};
      return go;
    });
    sw::Templates::Register("Preloader", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("Preloader", parent);
      auto* model = go->AddComponent<PreloaderSceneModel>();
      auto* view = go->AddComponent<PreloaderSceneView>();
      auto* controller = go->AddComponent<PreloaderSceneController>();
      controller->model = model;
      controller->view = view;
      return go;
    });
    sw::SceneManager::Register(0, "Preloader", [](sw::Scene&) {
      sw::Templates::Spawn("GameManager");
      sw::Templates::Spawn("Preloader");
    });
    // An empty scene is enough as the target, because the tests look at the switch and not at what
    // it loads.
    sw::SceneManager::Register(1, "Game", [](sw::Scene&) {});
    sw::SceneManager::LoadScene(0);
    Step();  // the screen's first frame starts the routine
    model = sw::FindObjectOfType<PreloaderSceneModel>();
    ASSERT_NE(model, nullptr);
    // A fatal failure in SetUp skips the test body, so Switches() can use the instance without a
    // null check.
    ASSERT_NE(SwitchRecorder::Instance(), nullptr);
  }
  void TearDown() override {
    // The engine goes down first, then the process-wide settings are put back for later tests.
    // data_ outlives this call, being a member of the fixture.
    EngineTest::TearDown();
    sw::Templates::Clear();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    PathFacade::Reset();
    sw::Paths::SetDataDir({});
  }
  static int Switches() { return SwitchRecorder::Instance()->unloads; }

  sw::test::TempFolder data_;
  // Not owned here. The tests read it only before the switch has been counted.
  PreloaderSceneModel* model = nullptr;
};

TEST_F(PreloaderSceneTest, WithoutServicesTheSwitchStartsAfterOneSecond) {
  EXPECT_TRUE(model->InitializeManagers.empty());
  // 0.9 s is still inside the one-second wait. The next 0.2 s brings it to 1.1 s, which leaves
  // about 0.1 s for the save manager's 0.05 s.
  StepSeconds(0.9);
  EXPECT_EQ(Switches(), 0) << "the screen is seen for a second first";
  StepSeconds(0.2);
  EXPECT_EQ(Switches(), 1);
  StepSeconds(3.0);
  EXPECT_EQ(Switches(), 1) << "one switch only";
  EXPECT_EQ(GameManager::Instance()->ActualSetScene(), GAME);
}

TEST_F(PreloaderSceneTest, OneServiceHoldsTheSwitchUntilItReports) {
  FakeService service(FakeService::ReportsLater);
  // The routine is already running, so the list has to be filled before its second is up. It holds
  // plain pointers, so the service must live through every step below.
  model->InitializeManagers.push_back(&service);
  StepSeconds(1.1);
  EXPECT_EQ(service.initializeCalls, 1);
  StepSeconds(2.0);
  EXPECT_EQ(Switches(), 0) << "waiting for the service";
  EXPECT_EQ(model->InitializedCounter, 0);

  service.OnInitialized.Raise();
  // No frame runs between the raise and this check: the report is counted inside the raise itself.
  EXPECT_EQ(model->InitializedCounter, 1);
  StepSeconds(0.2);  // the switch reaches the recorder after the save manager's 0.05 s
  EXPECT_EQ(Switches(), 1);
  EXPECT_EQ(service.initializeCalls, 1);
}

TEST_F(PreloaderSceneTest, AServiceReportingAtOnceStartsTheSwitchAtOnce) {
  FakeService service(FakeService::ReportsAtOnce);
  model->InitializeManagers.push_back(&service);
  StepSeconds(1.1);
  EXPECT_EQ(service.initializeCalls, 1);
  EXPECT_EQ(Switches(), 1);
}

// A service whose initialisation throws is logged and counts as done, so it
// never blocks the switch; the others are still initialised, one per frame.
TEST_F(PreloaderSceneTest, AFailingServiceIsLoggedAndCountsAsDone) {
  FakeService failing(FakeService::Throws);
  FakeService later(FakeService::ReportsLater);
  // The failing service comes first, so a call to the second one proves that the routine carries
  // on past the throw.
  model->InitializeManagers = {&failing, &later};
  sw::ScopedLogCapture capture;
  StepSeconds(1.2);
  EXPECT_TRUE(capture.Contains("INIT ERROR! msg: no network"));
  EXPECT_EQ(failing.initializeCalls, 1);
  EXPECT_EQ(later.initializeCalls, 1);
  // The one counted is the failure, 1 of 2; the switch still waits for the other.
  EXPECT_EQ(model->InitializedCounter, 1);
  EXPECT_EQ(Switches(), 0) << "the second service has not reported";

  later.OnInitialized.Raise();
  StepSeconds(0.2);
  EXPECT_EQ(Switches(), 1);
}

TEST_F(PreloaderSceneTest, AFailingServiceAloneLetsTheSwitchGoAtOnce) {
  FakeService alone(FakeService::Throws);
  // With no event ever raised, the failure's own count, 1 of 1, has to release the switch.
  model->InitializeManagers.push_back(&alone);
  sw::ScopedLogCapture capture;
  StepSeconds(1.1);
  EXPECT_TRUE(capture.Contains("INIT ERROR! msg: no network"));
  EXPECT_EQ(Switches(), 1);
}

}  // namespace
