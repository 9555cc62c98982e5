// The player manager's saves in a small game: root manager, save manager,
// lifecycle manager, user settings and player manager spawned from
// templates, a preloader scene (0) and a game scene (1).
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "game/core/game_manager.h"
#include "game/core/path_facade.h"
#include "game/core/save_load_manager.h"
#include "game/progress/user_settings_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

template <typename T>
void RegisterManager(const std::string& name) {
  sw::Templates::Register(name, [name](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(name, parent);
    go->AddComponent<T>();
    return go;
  });
}

class PlayerManagerSavesTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Routines::Install();
    sw::Paths::SetDataDir(data_.path());
    PathFacade::Reset();
    RegisterManager<SaveLoadManager>("SaveLoadManager");
    RegisterManager<AppLifecycleManager>("AppLifecycleManager");
    RegisterManager<UserSettingsManager>("UserSettingsManager");
    RegisterManager<PlayerManager>("PlayerManager");
    sw::Templates::Register("GameManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("GameManager", parent);
      auto* root = go->AddComponent<GameManager>();
      root->managersCollection = {
          {"SaveLoadManager"}, {"AppLifecycleManager"}, {"UserSettingsManager"}, {"PlayerManager"}};
      return go;
    });
    sw::SceneManager::Register(0, "Preloader", [](sw::Scene&) { sw::Templates::Spawn("GameManager"); });
    sw::SceneManager::Register(1, "Game", [](sw::Scene&) { sw::Templates::Spawn("GameManager"); });
  }
  void TearDown() override {
    EngineTest::TearDown();
    sw::Templates::Clear();
    sw::SetWriteFaultForTests(sw::WriteFault::None);
    PathFacade::Reset();
    sw::Paths::SetDataDir({});
  }

  /// A start of the app: the preloader, then (when asked) the switch to the game scene.
  void StartApp(bool enterGame = true) {
    sw::SceneManager::LoadScene(0);
    Step();
    if (!enterGame) return;
    GameManager::Instance()->LoadTargetScene(GAME);
    StepSeconds(2.5);
    ASSERT_EQ(GameManager::Instance()->ActualSetScene(), GAME);
  }
  void Quit() { sw::Engine::Get().Reset(); }

  PlayerWallet& Wallet() { return PlayerManager::Instance()->Wallet(); }
  fs::path ProgressFolder() const { return data_.path() / "GameSave" / "Progress"; }
  fs::path SaveFile() const { return ProgressFolder() / "PlayerManager.emberNest"; }
  fs::path SettingsFile() const { return data_.path() / "GameSave" / "UserSettings.sma"; }
  static bool IsEmptyFolder(const fs::path& p) { return fs::is_directory(p) && fs::is_empty(p); }
  /// The progress folder's entries whose name contains `part`.
  int CountFiles(const std::string& part) const {
    int n = 0;
    for (auto& e : fs::directory_iterator(ProgressFolder())) n += e.path().filename().string().find(part) != std::string::npos;
    return n;
  }

  sw::test::TempFolder data_;
};

TEST_F(PlayerManagerSavesTest, FirstStartLoadsDefaultsAndReportsTheMissingFile) {
  sw::ScopedLogCapture capture;
  StartApp(false);
  EXPECT_TRUE(IsEmptyFolder(ProgressFolder())) << "made empty by the first access to the save paths";
  EXPECT_FALSE(PlayerManager::Instance()->IsLoaded());

  GameManager::Instance()->LoadTargetScene(GAME);
  StepSeconds(2.5);
  const std::string path = PathFacade::CurrentPath().ProgressDataSavePath() + "/PlayerManager.emberNest";
  int failed = capture.sink().Find("<color=#FF0000>[LOAD] Failed loaded memento: PlayerManagerMemento can't find at path: " + path);
  int defaults = capture.sink().Find("<color=#FFEB04>[LOAD] Manager PlayerManager has no saved memento and contains default data");
  ASSERT_GE(failed, 0);
  EXPECT_GT(defaults, failed);
  EXPECT_TRUE(PlayerManager::Instance()->IsLoaded());
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 1);
  EXPECT_EQ(Wallet().NextLvlNo(), 1);
}

TEST_F(PlayerManagerSavesTest, PauseWritesOnlyInTheGameScene) {
  StartApp(false);
  sw::Engine::Get().SendApplicationPause(true);
  EXPECT_TRUE(IsEmptyFolder(ProgressFolder())) << "nothing is saved on the preloader";

  GameManager::Instance()->LoadTargetScene(GAME);
  StepSeconds(2.5);
  Wallet().AddCoins(40);
  sw::ScopedLogCapture capture;
  sw::Engine::Get().SendApplicationPause(true);
  ASSERT_TRUE(fs::exists(SaveFile()));
  EXPECT_TRUE(capture.Contains("<color=#00FF00>[SAVE] Successfully saved memento: PlayerManagerMemento at path: "));
}

TEST_F(PlayerManagerSavesTest, QuitSavesAndTheNextStartLoadsTheWallet) {
  StartApp();
  Wallet().AddCoins(100);
  Wallet().SetCurrentLvlNo(4);
  Wallet().AddLvlData(LvlData(-1, 3, 150, 300));
  Wallet().AddUnlockedSkin(6);
  Quit();

  sw::ScopedLogCapture capture;
  StartApp();
  EXPECT_TRUE(capture.Contains("[LOAD] Successfully loaded memento: PlayerManagerMemento at path: "));
  EXPECT_EQ(Wallet().Coins(), 100);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 4);
  EXPECT_EQ(Wallet().MaxLvlNo(), 4);
  EXPECT_EQ(Wallet().GetTotalScore(), 300);
  EXPECT_EQ(Wallet().UnlockedSkinsIds(), std::vector<int>{6});
}

TEST_F(PlayerManagerSavesTest, ResetEmptiesTheProgressFolderKeepsSettingsAndMaxLevel) {
  StartApp();
  Wallet().SetCurrentLvlNo(8);
  Wallet().TrySetMaxLvl();
  Wallet().AddCoins(55);
  sw::Engine::Get().SendApplicationPause(true);
  sw::test::WriteText(SettingsFile(), "settings kept by the player");
  ASSERT_TRUE(fs::exists(SaveFile()));

  int resets = 0;
  auto c = SaveLoadManager::Instance()->OnResetCompleted.Subscribe([&] { ++resets; });
  sw::ScopedLogCapture capture;
  GameManager::Instance()->ResetGame();
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(IsEmptyFolder(ProgressFolder()));
  EXPECT_EQ(sw::test::ReadText(SettingsFile()), "settings kept by the player");
  EXPECT_TRUE(capture.Contains("<color=#FF00FF>Manager: PlayerManager - zresetowany</color>"));
  EXPECT_TRUE(capture.Contains("<color=#FF00FF>Manager: SaveLoadManager - zresetowany</color>"));
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_EQ(Wallet().MaxLvlNo(), 8);
  EXPECT_TRUE(PlayerManager::Instance()->IsLoaded()) << "so the cleared data is written next time";

  sw::Engine::Get().SendApplicationPause(true);
  ASSERT_TRUE(fs::exists(SaveFile()));
  sw::SetWriteFaultForTests(sw::WriteFault::None);
  fs::remove(SettingsFile());  // the quit below writes a real one
  Quit();
  StartApp();
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 1);
  EXPECT_EQ(Wallet().MaxLvlNo(), 8);
}

TEST_F(PlayerManagerSavesTest, InterruptedSaveLeavesTheLastGoodFileLoadable) {
  for (sw::WriteFault fault : {sw::WriteFault::AfterPartialWrite, sw::WriteFault::BeforeRename}) {
    StartApp();
    Wallet().SetCoins(70);
    sw::Engine::Get().SendApplicationPause(true);

    Wallet().SetCoins(999);
    sw::SetWriteFaultForTests(fault);
    sw::ScopedLogCapture capture;
    sw::Engine::Get().SendApplicationPause(true);
    sw::SetWriteFaultForTests(sw::WriteFault::None);
    EXPECT_TRUE(capture.Contains("[SAVE] Failed to save memento: PlayerManagerMemento"));
    EXPECT_FALSE(capture.Contains("Successfully saved"));
    EXPECT_EQ(CountFiles(".tmp"), 0);

    // The app dies here: no save on quit reaches the disk.
    sw::SetWriteFaultForTests(sw::WriteFault::BeforeRename);
    Quit();
    sw::SetWriteFaultForTests(sw::WriteFault::None);
    StartApp();
    EXPECT_EQ(Wallet().Coins(), 70);
    Quit();
    fs::remove_all(data_.path() / "GameSave");
    PathFacade::Reset();
  }
}

TEST_F(PlayerManagerSavesTest, DamagedFileIsKeptAsideReportedAndReplacedByDefaults) {
  sw::test::WriteText(SaveFile(), "\xa3\x01garbage that is no memento");
  sw::ScopedLogCapture capture;
  StartApp();
  EXPECT_TRUE(capture.Contains("[LOAD] Memento file "));
  EXPECT_TRUE(capture.Contains("is unreadable"));
  EXPECT_TRUE(capture.Contains("[LOAD] Manager PlayerManager has no saved memento and contains default data"));
  EXPECT_EQ(CountFiles(".unreadable-"), 1);
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_TRUE(PlayerManager::Instance()->IsLoaded());
  EXPECT_EQ(Wallet().Coins(), 0);

  sw::Engine::Get().SendApplicationPause(true);
  EXPECT_TRUE(fs::exists(SaveFile()));
  EXPECT_EQ(CountFiles(".unreadable-"), 1) << "the damaged copy stays for the player or support";
}

TEST_F(PlayerManagerSavesTest, AFileOfAnotherRecordTypeIsNotTakenForTheWallet) {
  UserSettingsManager::UserSettingsManagerMemmento other;
  ASSERT_TRUE(sw::WriteFileAtomic(SaveFile(), sw::ToBytes(other, "UserSettingsManagerMemmento")));
  StartApp();
  EXPECT_EQ(CountFiles(".unreadable-"), 1);
  EXPECT_EQ(Wallet().CurrentLvlNo(), 1);
}

}  // namespace
