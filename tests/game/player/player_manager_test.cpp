// The player manager's saves in a small game: root manager, save manager,
// lifecycle manager, user settings and player manager spawned from
// templates, a preloader scene (0) and a game scene (1).
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "game/core/game_manager.h"
#include "game/core/path_facade.h"
#include "game/core/save_load_manager.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/progress/user_settings_manager.h"
#include "game/road/road.h"
#include "game/road/road_content.h"
#include "game/road/road_manager.h"
#include "game/road/spawn_segment.h"
#include "game/ui/pop_up_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/register_manager.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using sw::test::RegisterManager;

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
    for (auto& e : fs::directory_iterator(ProgressFolder()))
      n += e.path().filename().string().find(part) != std::string::npos;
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
  int failed = capture.sink().Find(
      "<color=#FF0000>[LOAD] Failed loaded memento: PlayerManagerMemento can't find at path: " + path);
  int defaults =
      capture.sink().Find("<color=#FFEB04>[LOAD] Manager PlayerManager has no saved memento and contains default data");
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

// ---- the rules of a level -------------------------------------------------------
//
// A small game without saves: the road manager, the player manager spawning
// the player template, the popup manager and the level flow, in the game's
// manager order, with the game scene's content loaded.

class PlayerManagerRulesTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Routines::Install();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    content::RegisterRoadContent();
    content::RegisterPlayerContent();
    RegisterManager<GameplayEvents>("GameplayEvents");
    RegisterManager<PopUpManager>("PopUpManager");
    RegisterManager<GamePlayManager>("GamePlayManager");
    sw::Templates::Register("PlayerManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("PlayerManager", parent);
      go->AddComponent<PlayerManager>()->playerTemplate = sw::Template{content::kPlayerTemplateName};
      return go;
    });
    sw::Templates::Register("GameManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("GameManager", parent);
      auto* root = go->AddComponent<GameManager>();
      root->eventsCollection = {{"GameplayEvents"}};
      root->managersCollection = {{"RoadManager"}, {"PlayerManager"}, {"PopUpManager"}, {"GamePlayManager"}};
      return go;
    });
    sw::Templates::Spawn("GameManager");
    players = PlayerManager::Instance();
    flow = GamePlayManager::Instance();
    ASSERT_NE(players, nullptr);
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(RoadManager::Instance(), nullptr);
    RoadManager::Instance()->LoadContent();
    players->LoadContent();
    ASSERT_NE(players->CurrentPlayer(), nullptr);
    failures = flow->OnLvlFailDetail.Subscribe([this](std::string source) { failed.push_back(source); });
  }
  void TearDown() override {
    failures.Disconnect();
    Step();  // what was destroyed goes before the reset takes the rest
    EngineTest::TearDown();
    sw::Templates::Clear();
  }

  PlayerWallet& Wallet() { return players->Wallet(); }
  PlayerBall& Ball() { return *players->CurrentPlayer(); }
  int Members() { return static_cast<int>(Ball().GroupDisplayer()->SpawnedObjects().size()); }
  /// A level won with `count`, as the finale reports it.
  void Win(int count) {
    flow->StartLvlGame("next_level", false, false);
    flow->LvlSuccess(count);
  }

  PlayerManager* players = nullptr;
  GamePlayManager* flow = nullptr;
  std::vector<std::string> failed;
  sw::ScopedConnection failures;
};

// The reward flag goes up when the won level makes the count of levels won
// toward the reward 9 modulo 10: the reward cell becomes the current level.
TEST_F(PlayerManagerRulesTest, LevelRewardFlagRisesAtNineModuloTen) {
  struct Case {
    int wonBefore;
    bool flagBefore;
    bool flagAfter;
  };
  const Case cases[] = {
      {8, false, true},    // the 9th
      {18, false, true},   // the 19th
      {28, false, true},   // the 29th
      {0, false, false},   // the 1st
      {9, false, false},   // the 10th
      {17, false, false},  // the 18th
      {19, false, false},  // the 20th
      {9, true, true},     // an offer not taken yet stays
      {99, true, true},
  };
  for (const Case& c : cases) {
    Wallet().SetPassedLvlsForReward(c.wonBefore);
    Wallet().SetIsRewardForLvls(c.flagBefore);
    Win(2);
    EXPECT_EQ(Wallet().PassedLvlForReward(), c.wonBefore + 1);
    EXPECT_EQ(Wallet().IsRewardForLvls(), c.flagAfter) << "level won number " << c.wonBefore + 1;
  }
}

// A won level is one record: the count, 50 coins and 100 points for each;
// its coins are not paid (the win screen pays its own reward), and the
// special-skin progress moves one level on.
TEST_F(PlayerManagerRulesTest, WonLevelAppendsItsRecordAndPaysNothing) {
  struct Case {
    int count;
    LvlData record;
  };
  const Case cases[] = {{3, LvlData(-1, 3, 150, 300)}, {1, LvlData(-1, 1, 50, 100)}, {12, LvlData(-1, 12, 600, 1200)}};
  Wallet().SetCoins(40);
  int won = 0, score = 0;
  for (const Case& c : cases) {
    const int skinProgress = Wallet().PassedLvlForSkinUnlock();
    Win(c.count);
    ++won;
    score += c.record.score;
    ASSERT_EQ(static_cast<int>(Wallet().CompletedLvls().size()), won);
    EXPECT_EQ(Wallet().CompletedLvls().back(), c.record) << "count " << c.count;
    EXPECT_EQ(Wallet().GetTotalScore(), score);
    EXPECT_EQ(Wallet().PassedLvlForSkinUnlock(), skinProgress + 1);
    EXPECT_EQ(Wallet().Coins(), 40) << "the record's coins stay in the record";
  }
  EXPECT_TRUE(failed.empty());
}

// A start-units upgrade bought on the start screen joins the waiting crowd
// at once, and every later level (next or replayed) starts with it.
TEST_F(PlayerManagerRulesTest, StartUnitsUpgradeReachesTheWaitingCrowdAndLaterLevels) {
  const int base = Ball().BallsAmmount();
  ASSERT_EQ(Members(), base);
  Wallet().AddStartUnitsBoost(2);
  EXPECT_EQ(Ball().BallsAmmount(), base + 2);
  EXPECT_EQ(Members(), base + 2);

  flow->LoadNextLvl();
  PlayerBall* next = players->CurrentPlayer();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->BallsAmmount(), base + 2);
  EXPECT_EQ(Members(), base + 2);
  Wallet().AddStartUnitsBoost(3);
  EXPECT_EQ(next->BallsAmmount(), base + 5);

  flow->ResetLvl();
  EXPECT_NE(players->CurrentPlayer(), nullptr);
  EXPECT_EQ(Ball().BallsAmmount(), base + 5);
  EXPECT_EQ(Members(), base + 5);
  EXPECT_TRUE(failed.empty());
}

// After LoadNextLvl the level number is one higher and the new player (only
// one) stands on the new road's spawn point.
TEST_F(PlayerManagerRulesTest, NextLevelSpawnsOnePlayerOnTheNewRoad) {
  const int level = Wallet().CurrentLvlNo();
  std::vector<PlayerBall*> spawned;
  auto c = players->OnPlayerModelChanged.Subscribe([&](PlayerBall* ball) { spawned.push_back(ball); });
  sw::Ref<PlayerBall> old = players->CurrentPlayer();
  flow->LoadNextLvl();
  Step();  // the old player goes at the end of the frame
  EXPECT_EQ(Wallet().CurrentLvlNo(), level + 1);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], players->CurrentPlayer());
  EXPECT_FALSE(old) << "the old player is gone";
  std::vector<PlayerBall*> balls;
  sw::FindObjectsOfType(balls);
  EXPECT_EQ(balls.size(), 1u);
  SpawnSegment* spawn = RoadManager::Instance()->CurrentRoad()->GetSpawnSegment();
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(Ball().transform()->position(), spawn->SpawnPosition()->position());
}

// A crowd that reaches 0 fails the level with "fail", during the run and (a
// repeated request, which the level flow handles) after it; a count above 0
// does not, nor does a replaced player's crowd.
TEST_F(PlayerManagerRulesTest, EmptiedCrowdFailsTheLevelWithFail) {
  flow->StartLvlGame("next_level", false, false);
  Ball().SubstractBalls(1);
  Ball().AddBalls(4);
  EXPECT_TRUE(failed.empty());

  Ball().SubstractBalls(Ball().BallsAmmount());
  EXPECT_EQ(failed, std::vector<std::string>{"fail"});
  EXPECT_FALSE(players->IsGameStarted()) << "the failure stopped the run";
  Ball().RemoveBall();  // a member dying after the end: 0 again
  EXPECT_EQ(failed, (std::vector<std::string>{"fail", "fail"}));

  PlayerBall* old = players->CurrentPlayer();
  flow->ResetLvl();
  ASSERT_NE(players->CurrentPlayer(), old);
  failed.clear();
  old->RemoveBall();  // the replaced ball no longer speaks for the crowd
  EXPECT_TRUE(failed.empty());
}

// The play clock runs between the start and the stop of a run, starts from 0
// each time, and keeps its value after the run, so the result's listeners
// read the length of the run just ended.
TEST_F(PlayerManagerRulesTest, PlayClockRunsFromStartToStop) {
  EXPECT_FLOAT_EQ(players->PlayTimeS(), 0.0f);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(players->PlayTimeS(), 0.0f) << "no run yet";

  float heardAtSuccess = -1.0f;
  auto c = flow->OnLvlSuccess.Subscribe([&](int) { heardAtSuccess = players->PlayTimeS(); });
  flow->StartLvlGame("next_level", false, false);
  EXPECT_TRUE(players->IsGameStarted());
  StepSeconds(1.5);
  EXPECT_NEAR(players->PlayTimeS(), 1.5f, 1e-3f);
  flow->LvlSuccess(2);
  EXPECT_FALSE(players->IsGameStarted());
  EXPECT_NEAR(heardAtSuccess, 1.5f, 1e-3f);
  StepSeconds(1.0);
  EXPECT_NEAR(players->PlayTimeS(), 1.5f, 1e-3f) << "kept until the next start";

  flow->LoadNextLvl();
  flow->StartLvlGame("next_level", false, false);
  EXPECT_FLOAT_EQ(players->PlayTimeS(), 0.0f);
  StepSeconds(0.25);
  EXPECT_NEAR(players->PlayTimeS(), 0.25f, 1e-3f);
}

}  // namespace
