/*
 * Runs the managers through whole starts, scene switches, pauses, quits and resets, then checks
 * the log, the managers' state and the files on disk. The fixture registers managers and scenes;
 * loading scene 0 or 1 spawns a root with its managers, and LoadTargetScene followed by
 * FinishSwitch carries them into the game scene. One counter with a one-field memento stands for
 * the saved data, so its count shows whether a value was written, restored, reset or refused.
 * Managers are reached through singleton instances, so loops that start the game must reset the
 * engine between cases.
 */
#include <sys/stat.h>  // Required for: mkfifo()

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "game/core/game_manager.h"
#include "game/core/save_load_manager.h"
#include "game/core/singleton_saveable_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/register_manager.h"
#include "tests/support/temp_folder.h"

// Managers of these tests; the fixture asset lists them by these names.
class GameOnlyTestManager : public ManagerSingletonBase<GameOnlyTestManager> {};
class MenuAndGameTestManager : public ManagerSingletonBase<MenuAndGameTestManager> {};
class EverySceneTestManager : public ManagerSingletonBase<EverySceneTestManager> {};
// Stands for a manager without an entry in the setup: it has content in each scene the membership
// test asks about, and its label is NO_SET.
class UnlistedTestManager : public ManagerSingletonBase<UnlistedTestManager> {};

// Saved form of CounterTestManager. CreateMemento copies the count out of the live manager,
// LoadManager copies it back.
struct CounterMemento : MementoBase {
  int count = 0;
  // Defined below CounterTestManager, because the cast in its body needs the complete manager
  // type.
  void CreateMemento(IManager* source) override;
  // An empty result means sound data. A file holding -3 decodes well but gives "count -3 is
  // negative", and is then set aside like any damaged save.
  std::string FindDamage() const override { return count < 0 ? "count " + std::to_string(count) + " is negative" : ""; }
};
// CounterFile builds save bytes by hand under the same key, so renaming the field means changing
// both.
SW_FIELDS(CounterMemento, count)

class CounterTestManager : public SingletonSaveableManager<CounterTestManager, CounterMemento> {
 public:
  int count = 0;
  // Counts LoadContent calls. ResetGameData leaves it alone, so it tells how often content was
  // loaded, whatever happened to the data.
  int loads = 0;
  void LoadManager(CounterMemento& memento) override { count = memento.count; }
  void LoadContent() override { ++loads; }
  void ResetGameData() override { count = 0; }
};

// For a null source or a manager of another type the cast gives null, and count keeps the value it
// had.
void CounterMemento::CreateMemento(IManager* source) {
  if (auto* m = dynamic_cast<CounterTestManager*>(source)) count = m->count;
}

// Fails in both content hooks, with different texts so that the log shows which hook threw.
class ThrowingTestManager : public ManagerSingletonBase<ThrowingTestManager> {
 public:
  void UnloadContent() override { throw std::runtime_error("unload failed"); }
  void LoadContent() override { throw std::runtime_error("content failed"); }
};

// Listed in debugOnlyCollection alone, so its instance exists only when the root takes the start
// for a debug run.
class DebugOnlyTestManager : public ManagerSingletonBase<DebugOnlyTestManager> {};

namespace {

using sw::test::TempFolder;

class ManagerFrameworkTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The data directory changes before PathFacade is reset, the same order as in TearDown, so
    // that paths built afterwards start from the test's own folder.
    sw::Paths::SetDataDir(data.path());
    PathFacade::Reset();
    UseAssets("debug");
    sw::Routines::Install();
    // The root's collections name managers by these strings alone, so a name must be spelled the
    // same here and there.
    sw::test::RegisterManager<SaveLoadManager>("SaveLoadManager");
    sw::test::RegisterManager<AppLifecycleManager>("AppLifecycleManager");
    sw::test::RegisterManager<CounterTestManager>("CounterTestManager");
    sw::test::RegisterManager<ThrowingTestManager>("ThrowingTestManager");
    sw::test::RegisterManager<GameOnlyTestManager>("GameOnlyTestManager");
    sw::test::RegisterManager<DebugOnlyTestManager>("DebugOnlyTestManager");
    sw::Templates::Register("Root", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("Root", parent);
      auto* root = go->AddComponent<GameManager>();
      // This is also the expected spawn order. The thrower stands ahead of CounterTestManager, so
      // a switch that stopped at the first exception would leave the counter's loads at 0.
      root->managersCollection = {{"SaveLoadManager"},
                                  {"AppLifecycleManager"},
                                  {"ThrowingTestManager"},
                                  {"CounterTestManager"},
                                  {"GameOnlyTestManager"}};
      // Spawned after the five above and only in a debug run: Managers() then holds six entries
      // instead of five.
      root->debugOnlyCollection = {{"DebugOnlyTestManager"}};
      return go;
    });
    // Scenes 0 and 1 both spawn a root. A switch from one to the other therefore makes a second
    // root, which has to give way to the first.
    sw::SceneManager::Register(0, "Preloader", [](sw::Scene&) { sw::Templates::Spawn("Root"); });
    sw::SceneManager::Register(1, "Game", [](sw::Scene&) {
      sw::Templates::Spawn("Root");
      // Marks the game scene: finding this object proves that the scene's setup has run.
      sw::GameObject::Create("GameThing");
    });
    // A scene that exists but has no entry in the setup, for the NO_SET case.
    sw::SceneManager::Register(7, "Unlisted", [](sw::Scene&) {});
  }
  void TearDown() override {
    // The fault is set through a free function and not through the fixture, so it would carry over
    // into whatever runs next.
    sw::SetReadFaultForTests(0);
    EngineTest::TearDown();
    sw::Templates::Clear();
    sw::Paths::SetDataDir({});
    PathFacade::Reset();
    // Tests point the asset root at fixtures or at temporary folders; the next user of the engine
    // gets the shipped assets again.
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  }
  static void UseAssets(const std::string& which) {
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "tests/fixtures/game_core" / which);
  }
  // Built anew at each call, so it follows the data directory chosen in SetUp. The file name is
  // the manager's type name plus the extension.
  static std::filesystem::path SaveFile() {
    return std::filesystem::path(PathFacade::CurrentPath().ProgressDataSavePath()) / "CounterTestManager.emberNest";
  }
  // Runs frames until the scene switch has ended (bounded).
  static void FinishSwitch() {
    // The frame comes before the check, so at least one runs even if the routine of an earlier
    // switch already counts as done.
    for (int i = 0; i < 600; ++i) {
      Step();
      SaveLoadManager* saves = SaveLoadManager::Instance();
      if (saves && saves->SwitchRoutine().IsDone()) return;
    }
    // FAIL returns from this helper only. The calling test goes on, and its later expectations may
    // fail as a consequence.
    FAIL() << "the scene switch never ended";
  }

  // As a fixture member it outlives TearDown, which still takes the engine down while the data
  // directory points here.
  TempFolder data;
};

TEST_F(ManagerFrameworkTest, SceneMembershipFollowsTheSetupFlags) {
  // The managers sit on a plain object without a root, so the answers come from the setup asset
  // and not from a running scene.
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
  // Having no entry is not the same as having no content: the label is NO_SET although all three
  // scenes above answered true.
  EXPECT_EQ(unlisted->GetSceneLifeLabel(), NO_SET);
  EXPECT_EQ(unlisted->GetLocalizedKey(), "");
}

// Whatever is wrong with the setup asset, one log line names it and a full start still ends in the
// game scene.
TEST_F(ManagerFrameworkTest, MissingSetupIsReportedOnceAndTheBuiltInOneServes) {
  struct Case {
    const char* name;
    const char* asset;  // the setup asset's text, or null for none
    const char* line;   // the one line that reports it
  };
  // Labels are numbers in the asset, so the string "GAME" is a wrong type. With nothing listed,
  // the line names PRELOADER_SCENE; with one entry for index 0, the check gets past that scene and
  // names GAME.
  const Case cases[] = {
      {"no asset", nullptr, "'Settings/ManagersContentSetup' not found"},
      {"not JSON", "{\"managersCollection\": [", "'Settings/ManagersContentSetup' is not valid JSON"},
      {"a wrong type", R"({"scenesInfoCollection": [{"label": "GAME"}]})", "field 'scenesInfoCollection[0].label'"},
      {"no scenes listed", "{}", "lists no scene for PRELOADER_SCENE"},
      {"no game scene", R"({"scenesInfoCollection": [{"sceneIndex": 0, "label": 16}]})", "lists no scene for GAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's root must be gone, or the root spawned below would give way to it and
    // the old managers would serve again.
    sw::Engine::Get().Reset();
    TempFolder assets;
    if (c.asset) sw::test::WriteText(assets / "Settings/ManagersContentSetup.json", c.asset);
    // Valid build settings, so that the setup is the only asset under test that is missing or
    // broken.
    sw::test::WriteText(assets / "Settings/BuildVersionSettings.json", R"({"isDebugBuild": false})");
    sw::Resources::SetRoot(assets.path());
    sw::ScopedLogCapture log;
    IManager* m = sw::GameObject::Create("m")->AddComponent<GameOnlyTestManager>();
    EXPECT_TRUE(m->HasContentOnScene(GAME)) << "unlisted: every scene";

    // The whole start still reaches the game scene.
    sw::SceneManager::LoadScene(0);
    GameManager::Instance()->LoadTargetScene(GAME);
    FinishSwitch();
    EXPECT_EQ(GameManager::Instance()->ActualSetScene(), GAME);
    EXPECT_TRUE(log.Contains("Zaladowano scene GAME"));
    // The setup is needed more than once on the way into the game, so a report made at each use
    // would push this count above 1.
    int lines = 0;
    for (const sw::LogEntry& entry : log.sink().entries)
      lines += entry.text.find("ManagersContentSetup") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(log.Contains("Cant find scene"));
    EXPECT_TRUE(log.Contains(c.line));
  }
}

// Comparing the JSON forms covers the serialized fields at once. An edit to the shipped asset has
// to be repeated in BuiltIn(), or this fails.
TEST_F(ManagerFrameworkTest, TheBuiltInSetupIsTheShippedOne) {
  sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  const ManagersContentSetup* shipped = sw::Resources::Load<ManagersContentSetup>("Settings/ManagersContentSetup");
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(nlohmann::json(*shipped), nlohmann::json(ManagersContentSetup::BuiltIn()));
}

TEST_F(ManagerFrameworkTest, RootSpawnsInOrderAndInitialisesAfterSpawning) {
  sw::SceneManager::LoadScene(0);
  GameManager* root = GameManager::Instance();
  ASSERT_NE(root, nullptr);
  std::vector<std::string> names;
  for (IManager* m : root->Managers()) names.push_back(m->ManagerTypeName());
  // The debug-only manager is present because SetUp chose the debug assets, and last because its
  // collection follows the main one.
  EXPECT_THAT(names, ::testing::ElementsAre("SaveLoadManager", "AppLifecycleManager", "ThrowingTestManager",
                                            "CounterTestManager", "GameOnlyTestManager", "DebugOnlyTestManager"));
  // Already derived from build index 0, before a single frame has run.
  EXPECT_EQ(root->ActualSetScene(), PRELOADER_SCENE);
  EXPECT_EQ(CounterTestManager::Instance()->gameObject()->transform()->parent(), root->transform());
}

// Any one of three things is enough for a debug run: debug code, the debug asset, or SWARMWAY_TEST
// set to "1". In a release binary, the release asset with "0" gives 5 managers and with "1" gives
// 6.
TEST_F(ManagerFrameworkTest, DebugOnlyManagersAreSkippedInAReleaseBuild) {
#ifdef SWARMWAY_DEBUG
  const bool debugCode = true;  // this test binary is a debug build: they always run
#else
  const bool debugCode = false;
#endif
  struct Case {
    const char* assets;
    const char* testRun;  // SWARMWAY_TEST, or null for unset
    bool spawned;
  };
  const Case cases[] = {
      {"release", nullptr, debugCode}, {"release", "0", debugCode}, {"release", "1", true},
      {"debug", nullptr, true},        {"debug", "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.assets) + ", SWARMWAY_TEST=" + (c.testRun ? c.testRun : "(unset)"));
    // Must be in place before LoadScene, since the root decides there which managers to spawn. It
    // holds for this iteration only.
    sw::test::ScopedEnv env("SWARMWAY_TEST", c.testRun);
    UseAssets(c.assets);
    sw::SceneManager::LoadScene(0);
    EXPECT_EQ(GameManager::Instance()->Managers().size(), c.spawned ? 6u : 5u);
    EXPECT_EQ(DebugOnlyTestManager::Instance() != nullptr, c.spawned);
    // Without this the next case would keep the present root, and the choice would not be made
    // again.
    sw::Engine::Get().Reset();
  }
}

TEST_F(ManagerFrameworkTest, TheShippedBuildSettingsAreNotADebugBuild) {
  sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
  const BuildVersionSettings* build = BuildVersionSettings::Instance();
  ASSERT_NE(build, nullptr);
  // Expected false in a debug binary too: this value comes from the asset, not from how the code
  // was built.
  EXPECT_FALSE(build->IsDebugBuild());
  // IsDebugRun also takes the environment into account, so it turns true while the asset stays as
  // it is.
  sw::test::ScopedEnv env("SWARMWAY_TEST", "1");
  EXPECT_TRUE(BuildVersionSettings::IsDebugRun()) << "tests run the debug-only managers";
}

TEST_F(ManagerFrameworkTest, SecondRootManagerDestroysItselfAndManagersAreKept) {
  sw::SceneManager::LoadScene(0);
  GameManager* first = GameManager::Instance();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show after the
  // switch.
  sw::Ref<CounterTestManager> counter = CounterTestManager::Instance();
  size_t count = first->Managers().size();
  first->LoadTargetScene(GAME);
  FinishSwitch();
  std::vector<GameManager*> roots;
  sw::FindObjectsOfType(roots, true);
  // An ASSERT, because the next line indexes the vector.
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
  // Find gives the entry's position, or a negative number if there is none. The three comparisons
  // thus prove presence and order together: unload error, content error, then the green line.
  int thrown = log.sink().Find("unload failed!: at ThrowingTestManager during the scene switch");
  int contentThrown = log.sink().Find("content failed!: at ThrowingTestManager during the scene switch");
  int green = log.sink().Find("<color=#00FF00>Zaladowano scene GAME</color>");
  EXPECT_GE(thrown, 0);
  EXPECT_GT(contentThrown, thrown);
  EXPECT_GT(green, contentThrown);
  EXPECT_EQ(CounterTestManager::Instance()->loads, 1) << "managers after the thrower still load their content";
  // First entry: nothing was loaded before, so nothing is saved; the load fails softly.
  EXPECT_TRUE(log.Contains("[LOAD] Failed loaded memento: CounterMemento can't find at path:"));
  EXPECT_TRUE(log.Contains("Manager CounterTestManager has no saved memento and contains default data"));
  // A save that does not exist counts as loaded with defaults, so the manager may save later. A
  // file that exists but cannot be read is treated otherwise, as a later test shows.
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
  // The whole switch lies behind this point too, so the missing file also shows that a first entry
  // into the game writes nothing.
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
  // The counter still holds data loaded in the game scene; the scene alone keeps this pause from
  // saving.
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

  // The engine starts over but the data folder stays, as between two runs of the program. The new
  // counter begins at 0, so 42 can come only from the file.
  sw::Engine::Get().Reset();
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  EXPECT_EQ(CounterTestManager::Instance()->count, 42);
}

TEST_F(ManagerFrameworkTest, StartingInTheGameSceneRunsTheFullSwitch) {
  sw::ScopedLogCapture log;
  // The root is born in the game scene here, with no switch before it, so its managers have not
  // yet loaded any content.
  sw::SceneManager::LoadScene(1);
  sw::Ref<sw::GameObject> firstThing = sw::GameObject::Find("GameThing");
  // The label says GAME before the switch has run, so it does not prove that the managers are
  // ready.
  EXPECT_EQ(GameManager::Instance()->ActualSetScene(), GAME);
  Step();  // the root manager's first frame starts the switch
  FinishSwitch();
  EXPECT_FALSE(firstThing) << "the game scene was loaded again";
  EXPECT_NE(sw::GameObject::Find("GameThing"), nullptr);
  // One load although the scene came up twice: its second arrival does not start another switch.
  EXPECT_EQ(CounterTestManager::Instance()->loads, 1);
  EXPECT_TRUE(log.Contains("Zaladowano scene GAME"));
}

TEST_F(ManagerFrameworkTest, ResetEmptiesProgressKeepsSettingsAndRaisesCompleted) {
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  CounterTestManager::Instance()->count = 5;
  // Puts a save on disk first, so that its absence after the reset means it was removed.
  GameManager::Instance()->SaveGame();
  // This file lies in the general data folder and not in the progress folder, which is the one a
  // reset empties.
  std::filesystem::path settings = std::filesystem::path(PathFacade::CurrentPath().DataSavePath()) / "UserSettings.sma";
  sw::test::WriteText(settings, "kept");
  int completed = 0;
  auto c = SaveLoadManager::Instance()->OnResetCompleted.Subscribe([&] { ++completed; });
  sw::ScopedLogCapture log;
  GameManager::Instance()->ResetGame();
  // No frame runs between ResetGame and these checks, so the reset must be complete when the call
  // returns.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(CounterTestManager::Instance()->count, 0);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_TRUE(std::filesystem::is_empty(PathFacade::CurrentPath().ProgressDataSavePath()));
  EXPECT_TRUE(std::filesystem::exists(settings));
  EXPECT_TRUE(log.Contains("<color=#FF00FF>Manager: CounterTestManager - zresetowany</color>"));
  EXPECT_TRUE(CounterTestManager::Instance()->IsLoaded()) << "the cleared data is written at the next save";
}

TEST_F(ManagerFrameworkTest, DamagedSaveIsKeptAsideAndDefaultsAreUsed) {
  const std::string damaged = "not a memento at all";
  // No run has made the progress folder yet, and the damaged file has to be there before the
  // managers first load.
  std::filesystem::create_directories(SaveFile().parent_path());
  sw::test::WriteText(SaveFile(), damaged);
  sw::ScopedLogCapture log;
  sw::SceneManager::LoadScene(0);
  GameManager::Instance()->LoadTargetScene(GAME);
  FinishSwitch();
  EXPECT_EQ(CounterTestManager::Instance()->count, 0);
  EXPECT_TRUE(log.Contains("is unreadable"));
  std::vector<std::filesystem::path> kept;
  // The end of the kept file's name varies, so the search goes by its fixed beginning.
  for (auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path()))
    if (entry.path().filename().string().rfind("CounterTestManager.emberNest.unreadable-", 0) == 0)
      kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(sw::test::ReadText(kept[0]), damaged) << "the kept file holds the damaged bytes as they were";
}

// A save whose bytes are `count` in the memento format, plus `padding` bytes
// under a key the reader ignores.
std::string CounterFile(int count, size_t padding = 0) {
  nlohmann::json data = {{"count", count}};
  // With no padding the key is left out altogether. CounterFile(77) then equals, byte for byte,
  // what the game writes for a count of 77, and the last check of the next test relies on that.
  if (padding) data["padding"] = std::string(padding, 'p');
  std::vector<uint8_t> bytes = sw::serialize::EncodeDocument("CounterMemento", data);
  return std::string(bytes.begin(), bytes.end());
}

// Bytes that were read and found bad move aside, and the game may save anew. A file that could not
// be read may still be good, so it stays in place and its manager stays unloaded, which keeps
// later saves from replacing it.
TEST_F(ManagerFrameworkTest, DamageIsSetAsideButAFileThatCannotBeReadIsLeftAlone) {
  enum class Then { Loaded, KeptAside, LeftAlone };
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> prepare;
    // The errno value that reads report while the fault is set; 0 means no fault.
    int readFault;
    Then then;
    int count;         // the manager's count after the switch
    const char* line;  // a fragment of the line that reports it
  };
  // The content is captured by value because the returned function runs later, when the argument
  // is gone.
  auto text = [](std::string content) {
    return [content](const std::filesystem::path& p) { sw::test::WriteText(p, content); };
  };
  // The padding alone is as long as the limit, so the rest of the document pushes the file over
  // it, and its valid count of 12 leaves size as the only ground for refusal. Opening a pipe that
  // has no writer can block, so that case also shows that the load does not hang.
  const Case cases[] = {
      {"a good save", text(CounterFile(12)), 0, Then::Loaded, 12, "[LOAD] Successfully loaded memento: CounterMemento"},
      {"a value the game cannot write", text(CounterFile(-3)), 0, Then::KeptAside, 0, "(count -3 is negative)"},
      {"larger than any save", text(CounterFile(12, kMaxSaveFileBytes)), 0, Then::KeptAside, 0,
       "larger than 1048576 bytes"},
      {"a named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, 0,
       Then::LeftAlone, 0, "not a regular file"},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, 0, Then::LeftAlone, 0,
       "not a regular file"},
      {"permission denied", text(CounterFile(12)), EACCES, Then::LeftAlone, 0, "Permission denied"},
      {"an I/O error", text(CounterFile(12)), EIO, Then::LeftAlone, 0, "Input/output error"},
      {"too many open files", text(CounterFile(12)), EMFILE, Then::LeftAlone, 0, "Too many open files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sw::Engine::Get().Reset();
    // The case before may have left a folder, a pipe or a set-aside file, each of which would
    // spoil this one.
    std::filesystem::remove_all(SaveFile().parent_path());
    std::filesystem::create_directories(SaveFile().parent_path());
    c.prepare(SaveFile());
    // Stays empty for the pipe and the folder, which have no text to compare; the end of the loop
    // chooses its check by that.
    const std::string before = std::filesystem::is_regular_file(SaveFile()) ? sw::test::ReadText(SaveFile()) : "";

    sw::ScopedLogCapture log;
    sw::SceneManager::LoadScene(0);
    ASSERT_NE(GameManager::Instance(), nullptr);
    // Set after the root has started and cleared right after the switch, so the fault covers the
    // load made during the switch.
    sw::SetReadFaultForTests(c.readFault);
    GameManager::Instance()->LoadTargetScene(GAME);
    FinishSwitch();
    sw::SetReadFaultForTests(0);
    CounterTestManager* counter = CounterTestManager::Instance();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->count, c.count);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_TRUE(log.Contains("Zaladowano scene GAME")) << "the switch went on";

    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path())) {
      if (entry.path().filename().string().find(".unreadable-") == std::string::npos) continue;
      ++kept;
      EXPECT_EQ(sw::test::ReadText(entry.path()), before);
    }
    EXPECT_EQ(kept, c.then == Then::KeptAside ? 1 : 0);

    // Play on, pause and quit: the game saves what it may.
    const bool loaded = counter->IsLoaded();
    // Differs from the counts a case can load, 12 and 0, so the file shows whether this value was
    // written.
    counter->count = 77;
    sw::Engine::Get().SendApplicationPause(true);
    sw::Engine::Get().Shutdown();
    if (c.then == Then::LeftAlone) {
      EXPECT_FALSE(loaded);
      int lines = 0;  // (the throwing test manager adds lines of its own)
      // The pause and the quit both had a chance to save, yet the path may appear only in the line
      // written at load time.
      for (const sw::LogEntry& entry : log.sink().entries)
        lines += entry.text.find(SaveFile().string()) != std::string::npos;
      EXPECT_EQ(lines, 1) << "one line says why";
      EXPECT_TRUE(log.Contains("[LOAD] Cannot read memento: CounterMemento at path: " + SaveFile().string()));
      EXPECT_FALSE(log.Contains("[SAVE]")) << "nothing is saved over it";
      // Here the path held a pipe or a folder, and no save may have put a regular file in its
      // place.
      if (before.empty()) {
        EXPECT_FALSE(std::filesystem::is_regular_file(SaveFile()));
      } else {
        EXPECT_EQ(sw::test::ReadText(SaveFile()), before);
      }
    } else {
      EXPECT_TRUE(loaded);
      // Good and set-aside saves end alike: the new count stands under the usual name.
      EXPECT_EQ(sw::test::ReadText(SaveFile()), CounterFile(77));
    }
  }
}

}  // namespace
