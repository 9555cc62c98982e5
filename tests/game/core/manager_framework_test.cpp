#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/platform/paths.h"
#include "game/core/game_manager.h"
#include "game/core/save_load_manager.h"
#include "game/core/singleton_saveable_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

// Managers of these tests; the fixture asset lists them by these names.
class GameOnlyTestManager : public ManagerSingletonBase<GameOnlyTestManager> {};
class MenuAndGameTestManager : public ManagerSingletonBase<MenuAndGameTestManager> {};
class EverySceneTestManager : public ManagerSingletonBase<EverySceneTestManager> {};
class UnlistedTestManager : public ManagerSingletonBase<UnlistedTestManager> {};

struct CounterMemento : MementoBase {
  int count = 0;
  void CreateMemento(IManager* source) override;
};
SW_FIELDS(CounterMemento, count)

class CounterTestManager : public SingletonSaveableManager<CounterTestManager, CounterMemento> {
 public:
  int count = 0;
  int loads = 0;
  void LoadManager(CounterMemento& memento) override { count = memento.count; }
  void LoadContent() override { ++loads; }
  void ResetGameData() override { count = 0; }
};

void CounterMemento::CreateMemento(IManager* source) {
  if (auto* m = dynamic_cast<CounterTestManager*>(source)) count = m->count;
}

class ThrowingTestManager : public ManagerSingletonBase<ThrowingTestManager> {
 public:
  void UnloadContent() override { throw std::runtime_error("unload failed"); }
};

class DebugOnlyTestManager : public ManagerSingletonBase<DebugOnlyTestManager> {};

namespace {

using sw::test::TempFolder;

template <typename T>
void RegisterManagerTemplate(const std::string& name) {
  sw::Templates::Register(name, [name](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(name, parent);
    go->AddComponent<T>();
    return go;
  });
}

class ManagerFrameworkTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    UseAssets("debug");
    sw::Routines::Install();
    RegisterManagerTemplate<SaveLoadManager>("SaveLoadManager");
    RegisterManagerTemplate<AppLifecycleManager>("AppLifecycleManager");
    RegisterManagerTemplate<CounterTestManager>("CounterTestManager");
    RegisterManagerTemplate<ThrowingTestManager>("ThrowingTestManager");
    RegisterManagerTemplate<GameOnlyTestManager>("GameOnlyTestManager");
    RegisterManagerTemplate<DebugOnlyTestManager>("DebugOnlyTestManager");
    sw::Templates::Register("Root", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("Root", parent);
      auto* root = go->AddComponent<GameManager>();
      root->managersCollection = {{"SaveLoadManager"}, {"AppLifecycleManager"}, {"ThrowingTestManager"},
                                  {"CounterTestManager"}, {"GameOnlyTestManager"}};
      root->debugOnlyCollection = {{"DebugOnlyTestManager"}};
      return go;
    });
    sw::SceneManager::Register(0, "Preloader", [](sw::Scene&) { sw::Templates::Spawn("Root"); });
    sw::SceneManager::Register(1, "Game", [](sw::Scene&) {
      sw::Templates::Spawn("Root");
      sw::GameObject::Create("GameThing");
    });
    sw::SceneManager::Register(7, "Unlisted", [](sw::Scene&) {});
  }
  void TearDown() override {
    EngineTest::TearDown();
    sw::Templates::Clear();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
  static void UseAssets(const std::string& which) {
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/game_core" / which);
  }
  static std::filesystem::path SaveFile() {
    return std::filesystem::path(PathFacade::CurrentPath().ProgressDataSavePath()) / "CounterTestManager.emberNest";
  }
  // Runs frames until the scene switch has ended (bounded).
  static void FinishSwitch() {
    for (int i = 0; i < 600; ++i) {
      Step();
      SaveLoadManager* saves = SaveLoadManager::Instance();
      if (saves && saves->SwitchRoutine().IsDone()) return;
    }
    FAIL() << "the scene switch never ended";
  }

  TempFolder data;
};

TEST_F(ManagerFrameworkTest, SceneMembershipFollowsTheSetupFlags) {
  sw::GameObject* go = sw::GameObject::Create("m");
  IManager* unlisted = go->AddComponent<UnlistedTestManager>();
  IManager* gameOnly = go->AddComponent<GameOnlyTestManager>();
  IManager* menuAndGame = go->AddComponent<MenuAndGameTestManager>();
  IManager* every = go->AddComponent<EverySceneTestManager>();
  struct Case {
    IManager* manager;
    bool menu, game, preloader;
  };
  const Case cases[] = {
      {unlisted, true, true, true},
      {gameOnly, false, true, false},
      {menuAndGame, true, true, false},
      {every, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manager->ManagerTypeName());
    EXPECT_EQ(c.manager->HasContentOnScene(MAIN_MENU), c.menu);
    EXPECT_EQ(c.manager->HasContentOnScene(GAME), c.game);
    EXPECT_EQ(c.manager->HasContentOnScene(PRELOADER_SCENE), c.preloader);
  }
  EXPECT_EQ(unlisted->GetSceneLifeLabel(), NO_SET);
  EXPECT_EQ(unlisted->GetLocalizedKey(), "");
}

TEST_F(ManagerFrameworkTest, MissingSetupMeansNoContentAnywhere) {
  sw::ScopedLogCapture log;
  sw::Resources::SetRoot(data.path());
  IManager* m = sw::GameObject::Create("m")->AddComponent<GameOnlyTestManager>();
  EXPECT_FALSE(m->HasContentOnScene(GAME));
  EXPECT_EQ(m->GetSceneLifeLabel(), NO_SET);
  EXPECT_TRUE(log.Contains("ManagersContentSetup"));
}

TEST_F(ManagerFrameworkTest, RootSpawnsInOrderAndInitialisesAfterSpawning) {
  sw::SceneManager::LoadScene(0);
  GameManager* root = GameManager::Instance();
  ASSERT_NE(root, nullptr);
  std::vector<std::string> names;
  for (IManager* m : root->Managers()) names.push_back(m->ManagerTypeName());
  EXPECT_THAT(names, ::testing::ElementsAre("SaveLoadManager", "AppLifecycleManager", "ThrowingTestManager",
                                            "CounterTestManager", "GameOnlyTestManager", "DebugOnlyTestManager"));
  EXPECT_EQ(root->ActualSetScene(), PRELOADER_SCENE);
  EXPECT_EQ(CounterTestManager::Instance()->gameObject()->transform()->parent(), root->transform());
}

TEST_F(ManagerFrameworkTest, DebugOnlyManagersAreSkippedInAReleaseBuild) {
  UseAssets("release");
  sw::SceneManager::LoadScene(0);
  EXPECT_EQ(GameManager::Instance()->Managers().size(), 5u);
  EXPECT_EQ(DebugOnlyTestManager::Instance(), nullptr);
}

TEST_F(ManagerFrameworkTest, SecondRootManagerDestroysItselfAndManagersAreKept) {
  sw::SceneManager::LoadScene(0);
  GameManager* first = GameManager::Instance();
  sw::Ref<CounterTestManager> counter = CounterTestManager::Instance();
  size_t count = first->Managers().size();
  first->LoadTargetScene(GAME);
  FinishSwitch();
  std::vector<GameManager*> roots;
  sw::FindObjectsOfType(roots, true);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0], first);
  EXPECT_EQ(first->Managers().size(), count);
  EXPECT_TRUE(counter) << "managers survive the scene switch";
  EXPECT_EQ(first->ActualSetScene(), GAME);
  EXPECT_NE(sw::GameObject::Find("GameThing"), nullptr);
}

TEST_F(ManagerFrameworkTest, SwitchGoesOnPastAThrowingManagerAndLogsGreenAtTheEnd) {
  sw::ScopedLogCapture log;
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  int thrown = log.sink().Find("unload failed!: at ThrowingTestManager");
  int green = log.sink().Find("<color=#00FF00>Zaladowano scene GAME</color>");
  EXPECT_GE(thrown, 0);
  EXPECT_GT(green, thrown);
  EXPECT_EQ(CounterTestManager::Instance()->loads, 1) << "managers after the thrower still load";
  // First entry: nothing was loaded before, so nothing is saved; the load fails softly.
  EXPECT_TRUE(log.Contains("[LOAD] Failed loaded memento: CounterMemento can't find at path:"));
  EXPECT_TRUE(log.Contains("Manager CounterTestManager has no saved memento and contains default data"));
  EXPECT_TRUE(CounterTestManager::Instance()->IsLoaded());
}

TEST_F(ManagerFrameworkTest, PauseSavesOnlyInTheGameScene) {
  sw::SceneManager::LoadScene(0);
  Step();
  sw::Engine::Get().SendApplicationPause(true);
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "preloader: nothing saved";
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  CounterTestManager::Instance()->count = 7;
  sw::Engine::Get().SendApplicationPause(false);
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "resuming saves nothing";
  sw::Engine::Get().SendApplicationPause(true);
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(ManagerFrameworkTest, UnlistedBuildIndexIsNoSetAndPauseSavesNothing) {
  sw::ScopedLogCapture log;
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  sw::SceneManager::LoadScene(7);  // outside a frame: at once
  EXPECT_EQ(GameManager::Instance()->ActualSetScene(), NO_SET);
  EXPECT_TRUE(log.Contains("Cant find scene of build index: [7] !"));
  sw::Engine::Get().SendApplicationPause(true);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(ManagerFrameworkTest, SavedDataComesBackOnTheNextStartAndQuitSaves) {
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  CounterTestManager::Instance()->count = 42;
  sw::Engine::Get().Shutdown();  // quitting disables the lifecycle manager: it saves
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));

  sw::Engine::Get().Reset();
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  EXPECT_EQ(CounterTestManager::Instance()->count, 42);
}

TEST_F(ManagerFrameworkTest, StartingInTheGameSceneRunsTheFullSwitch) {
  sw::ScopedLogCapture log;
  sw::SceneManager::LoadScene(1);
  sw::Ref<sw::GameObject> firstThing = sw::GameObject::Find("GameThing");
  EXPECT_EQ(GameManager::Instance()->ActualSetScene(), GAME);
  Step();  // the root manager's first frame starts the switch
  FinishSwitch();
  EXPECT_FALSE(firstThing) << "the game scene was loaded again";
  EXPECT_NE(sw::GameObject::Find("GameThing"), nullptr);
  EXPECT_EQ(CounterTestManager::Instance()->loads, 1);
  EXPECT_TRUE(log.Contains("Zaladowano scene GAME"));
}

TEST_F(ManagerFrameworkTest, ResetEmptiesProgressKeepsSettingsAndRaisesCompleted) {
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  CounterTestManager::Instance()->count = 5;
  GameManager::Instance()->SaveGame();
  std::filesystem::path settings = std::filesystem::path(PathFacade::CurrentPath().DataSavePath()) / "UserSettings.sma";
  sw::test::WriteText(settings, "kept");
  int completed = 0;
  auto c = SaveLoadManager::Instance()->OnResetCompleted.Subscribe([&] { ++completed; });
  sw::ScopedLogCapture log;
  GameManager::Instance()->ResetGame();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(CounterTestManager::Instance()->count, 0);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_TRUE(std::filesystem::is_empty(PathFacade::CurrentPath().ProgressDataSavePath()));
  EXPECT_TRUE(std::filesystem::exists(settings));
  EXPECT_TRUE(log.Contains("<color=#FF00FF>Manager: CounterTestManager - zresetowany</color>"));
  EXPECT_TRUE(CounterTestManager::Instance()->IsLoaded()) << "the cleared data is written at the next save";
}

TEST_F(ManagerFrameworkTest, DamagedSaveIsKeptAsideAndDefaultsAreUsed) {
  std::filesystem::create_directories(SaveFile().parent_path());
  sw::test::WriteText(SaveFile(), "not a memento at all");
  sw::ScopedLogCapture log;
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  EXPECT_EQ(CounterTestManager::Instance()->count, 0);
  EXPECT_TRUE(log.Contains("is unreadable"));
  bool keptAside = false;
  for (auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path()))
    keptAside |= entry.path().filename().string().rfind("CounterTestManager.emberNest.unreadable-", 0) == 0;
  EXPECT_TRUE(keptAside);
}

}  // namespace
