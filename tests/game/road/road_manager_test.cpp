/*
 * Checks how the road manager picks segments and how it builds, replays and replaces roads. The
 * first tests call the static roll functions on segments of known cost; the later ones write a
 * settings file, set up a small scene and drive the manager through it. There the wallet says
 * which level comes next: WinLevel changes only the wallet, and LoadNextLvl or the reset event
 * then rolls and builds. PredictRoll repeats that roll in advance, so it needs the wallet and the
 * shared random generator in the state the manager will roll from.
 */
#include "game/road/road_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/math/random.h"
#include "game/core/save_load_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/progress/wallet_owner.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/spawn_segment.h"
#include "game/util/utils_collections.h"
#include "tests/game/road/road_test_support.h"

namespace {

/// A finale that remembers what the manager told it before the first frame.
class RecordingEnd : public EndSegment {
 public:
  void PrepareForLevel(const Road&, const RoadLvlPool&, int retries) override { told.push_back(retries); }
  std::vector<int> told;
};

/// Stands in for the player manager: the road only needs someone holding the wallet.
class WalletHolder : public sw::Component, public IWalletOwner {
 public:
  PlayerWallet& Wallet() override { return wallet_; }

 private:
  PlayerWallet wallet_;
};

using road_test::Names;
using road_test::RegisterCostSegment;
using road_test::Templates;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// ---- the roll --------------------------------------------------------------

class RollSegmentsTest : public road_test::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    RegisterCostSegment("A", 2);
    RegisterCostSegment("B", 3);
    RegisterCostSegment("C", 4);
    RegisterCostSegment("D", 6);
    RegisterCostSegment("Z", 0);
  }
};

struct OrderCase {
  std::vector<sw::Template> ordered;
  int capacity;
  std::vector<std::string> expected;
};

// The walk is greedy and never goes back: B, C, A with capacity 5 takes B, leaving 2, passes over
// C at 4 and takes A, ending at exactly 0.
TEST_F(RollSegmentsTest, WalkTakesEveryTemplateThatStillFits) {
  const std::vector<OrderCase> cases = {
      {Templates({"C", "A", "B"}), 5, {"C"}},       // A would make 6, B 7
      {Templates({"A", "B", "C"}), 5, {"A", "B"}},  // C would make 9
      {Templates({"B", "C", "A"}), 5, {"B", "A"}},  // skips C, still takes A
      {Templates({"D", "A"}), 5, {"A"}},            // D alone is over the budget
      {Templates({"A", "A", "A"}), 5, {"A", "A"}},  // a template twice in the pool
      {Templates({"Z", "A", "Z"}), 0, {"Z", "Z"}},  // a budget of 0 takes only free ones
      {Templates({}), 5, {}},
      {Templates({"A", "B"}), -1, {}},  // below zero from the start
  };
  for (const OrderCase& c : cases)
    EXPECT_EQ(Names(RoadManager::TakeSegmentsInOrder(c.capacity, c.ordered)), c.expected) << "capacity " << c.capacity;
}

TEST_F(RollSegmentsTest, RollWalksTheSharedShuffleOfThePool) {
  const std::vector<sw::Template> pool = Templates({"A", "B", "C", "A", "Z"});
  std::vector<std::vector<std::string>> seen;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    sw::Random::Get().SetSeed(seed);
    // Shuffles by hand what RollSegments should shuffle itself from the same seed, so that both
    // the order and the generator's state can be compared.
    std::vector<sw::Template> shuffled = Shuffle(pool);
    // Marks where the generator stands after the shuffle alone; a roll that drew more or fewer
    // numbers would give another value below.
    const uint32_t nextDraw = sw::Random::Get().NextU32();
    std::vector<std::string> expected = Names(RoadManager::TakeSegmentsInOrder(5, shuffled));

    sw::Random::Get().SetSeed(seed);
    std::vector<std::string> rolled = Names(RoadManager::RollSegments(5, pool));
    EXPECT_EQ(rolled, expected) << "seed " << seed;
    EXPECT_EQ(sw::Random::Get().NextU32(), nextDraw) << "one draw per pool entry, seed " << seed;
    if (std::find(seen.begin(), seen.end(), rolled) == seen.end()) seen.push_back(rolled);
  }
  EXPECT_GT(seen.size(), 1u) << "different seeds should give different selections";
}

TEST_F(RollSegmentsTest, TemplateWithoutSegmentCountsZeroAndIsReported) {
  sw::Templates::Register("NotASegment", [](sw::Transform* parent) { return sw::GameObject::Create("X", parent); });
  sw::ScopedLogCapture capture;
  // With capacity 0 only free entries fit, so getting both names back proves that each counted as
  // 0: one template makes an object without a segment, the other isn't registered.
  EXPECT_THAT(Names(RoadManager::TakeSegmentsInOrder(0, Templates({"NotASegment", "Missing"}))),
              ElementsAre("NotASegment", "Missing"));
  EXPECT_TRUE(capture.Contains("NotASegment has no RoadSegment"));
  EXPECT_TRUE(capture.Contains("Unknown template: Missing"));
}

// ---- the manager -----------------------------------------------------------

class RoadManagerTest : public road_test::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    // The test's name and the random seed go into the folder name, so different tests running side
    // by side don't overwrite each other's settings.
    root = std::filesystem::temp_directory_path() /
           ("swarmway_road_manager_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "Settings");
    // Level index 0: straights only; from 1 on a right bend joins, from 3 a left one.
    WriteSettings(R"({
      "lvlsCollection": [
        {"lvlThreshold": 1, "maxSegments": 3, "segments": ["Segment_Straight", "Segment_Straight", "Segment_StraightLong"]},
        {"lvlThreshold": 3, "maxSegments": 4, "segments": ["Segment_BendRight"]},
        {"lvlThreshold": 99, "maxSegments": 5, "segments": ["Segment_BendLeft"]}
      ]})");
  }
  void TearDown() override {
    RoadTest::TearDown();
    std::filesystem::remove_all(root);
  }

  // Call it before BuildScene, which builds the first road from these settings. SetUp has already
  // written a table, and a second call replaces that file.
  void WriteSettings(const std::string& json) {
    std::FILE* f = std::fopen((root / "Settings/RoadGeneratorSettings.json").c_str(), "w");
    std::fputs(json.c_str(), f);
    std::fclose(f);
    sw::Resources::SetRoot(root);
  }

  // The game scene's pieces the road manager works with.
  void BuildScene() {
    container = sw::GameObject::Create("World");
    container->SetTag(RoadManager::CONTAINER_TAG);
    saves = sw::GameObject::Create("SaveLoadManager")->AddComponent<SaveLoadManager>();
    players = sw::GameObject::Create("PlayerManager")->AddComponent<WalletHolder>();
    sw::GameObject* go = sw::GameObject::Create("RoadManager");
    manager = go->AddComponent<RoadManager>();
    // Both templates have to be set before LoadContent, since that call builds the first road with
    // them.
    manager->roadTemplate = {"Road"};
    manager->endSegmentTmp = {"Segment_End"};
    manager->Initialize();
    manager->LoadContent();
  }

  // Lists the objects really in the road, in order and without the spawn segment, whereas
  // LastSegments holds the templates the manager chose. Needs a current road.
  std::vector<std::string> BuiltSegments() const {
    std::vector<std::string> names;
    for (const auto& segment : manager->CurrentRoad()->SpawnedSegments())
      names.push_back(segment->gameObject()->name());
    return names;
  }

  // Adds one finished level, which moves NextLvlNo on by one; the road stays as it is until the
  // manager is told to build.
  void WinLevel() { players->Wallet().AddLvlData(LvlData{}); }

  /// What the manager should roll next for the wallet's level, without
  /// disturbing the shared generator.
  std::vector<std::string> PredictRoll() {
    sw::Random saved = sw::Random::Get();
    // NextLvlNo counts from 1 and the table from 0: after two wins the next level is 3 and the
    // lookup uses 2, where the right bend is already in the pool.
    RoadLvlPool pool = manager->GeneratorSettings().GetDataForLvl(players->Wallet().NextLvlNo() - 1);
    std::vector<std::string> names = Names(RoadManager::RollSegments(pool.maxLength, pool.segments));
    // The finale isn't part of the roll. It is appended by a fixed name, so the prediction suits
    // only levels whose row names no finale.
    names.push_back("Segment_End");
    // Puts the generator back, so the manager's own roll starts from the same state and yields the
    // same list.
    sw::Random::Get() = saved;
    return names;
  }

  std::filesystem::path root;
  sw::GameObject* container = nullptr;
  SaveLoadManager* saves = nullptr;
  WalletHolder* players = nullptr;
  RoadManager* manager = nullptr;
};

TEST_F(RoadManagerTest, ContentLoadingBuildsTheFirstLevelsRoadUnderTheContainer) {
  sw::Random::Get().SetSeed(77);
  BuildScene();
  Road* road = manager->CurrentRoad();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->transform()->parent(), container->transform());
  EXPECT_TRUE(road->gameObject()->activeInHierarchy());
  EXPECT_EQ(BuiltSegments(), Names(manager->LastSegments()));
  EXPECT_EQ(manager->LastSegments().back().name, "Segment_End");
  EXPECT_NE(road->GetEndSegment(), nullptr);
  for (const std::string& name : BuiltSegments()) EXPECT_NE(name, "Segment_BendRight") << "level 1 has no bends";

  // Rewinds to the state BuildScene started from; the match also shows that nothing drew a number
  // before the roll.
  sw::Random::Get().SetSeed(77);
  EXPECT_EQ(Names(manager->LastSegments()), PredictRoll());
}

TEST_F(RoadManagerTest, RestartRebuildsTheSameSegmentsWithoutDrawing) {
  BuildScene();
  WinLevel();
  WinLevel();  // a bend is possible now: the order matters
  manager->LoadNextLvl();
  const std::vector<std::string> before = BuiltSegments();
  Road* oldRoad = manager->CurrentRoad();

  // A copy taken before the restart: if both generators then give the same next number, the
  // restart drew none.
  sw::Random saved = sw::Random::Get();
  manager->RestartLvl();
  EXPECT_EQ(sw::Random::Get().NextU32(), saved.NextU32()) << "a replay rolls nothing";
  // The old road still exists at this point, so the new one can't have been given its address.
  EXPECT_NE(manager->CurrentRoad(), oldRoad);
  EXPECT_EQ(BuiltSegments(), before);

  Step();  // the old road goes at the end of the frame
  std::vector<Road*> roads;
  sw::FindObjectsOfType(roads, true);
  EXPECT_EQ(roads.size(), 1u);
}

TEST_F(RoadManagerTest, NewLevelRollsForTheCompletedLevelsAndLogsTheTime) {
  BuildScene();
  WinLevel();
  const std::vector<std::string> expected = PredictRoll();
  // Opened after BuildScene, so a line logged for the first road can't satisfy the check.
  sw::ScopedLogCapture capture;
  manager->LoadNextLvl();
  EXPECT_EQ(Names(manager->LastSegments()), expected);
  EXPECT_EQ(BuiltSegments(), expected);
  bool logged = false;
  for (const auto& entry : capture.sink().entries)
    logged = logged || std::regex_match(entry.text, std::regex("Trasa wygenerowana: [0-9]+ms"));
  EXPECT_TRUE(logged);
}

TEST_F(RoadManagerTest, NewLevelsKeepRollingWhileRestartsRepeatTheLast) {
  BuildScene();
  std::vector<std::vector<std::string>> selections;
  for (int level = 0; level < 6; ++level) {
    WinLevel();
    std::vector<std::string> expected = PredictRoll();
    manager->LoadNextLvl();
    ASSERT_EQ(BuiltSegments(), expected) << "level " << level;
    manager->RestartLvl();
    ASSERT_EQ(BuiltSegments(), expected) << "restart of level " << level;
    selections.push_back(expected);
    Step();
  }
  // std::unique drops only neighbouring duplicates, so the list is sorted first; the distance is
  // then the number of distinct selections.
  std::sort(selections.begin(), selections.end());
  EXPECT_GT(std::unique(selections.begin(), selections.end()) - selections.begin(), 1);
}

TEST_F(RoadManagerTest, GameResetRollsAgainForTheResetWallet) {
  BuildScene();
  for (int i = 0; i < 4; ++i) WinLevel();
  manager->LoadNextLvl();
  // The wallet is cleared before the event is raised, because the roll depends on the next level
  // it reports. Four wins had opened the rows with bends; after the reset only the first row's
  // straights and the end may appear.
  players->Wallet().SetDefaultData();
  const std::vector<std::string> expected = PredictRoll();
  saves->OnResetCompleted.Raise();
  EXPECT_EQ(BuiltSegments(), expected);
  for (const std::string& name : BuiltSegments())
    EXPECT_TRUE(name == "Segment_Straight" || name == "Segment_StraightLong" || name == "Segment_End") << name;
}

TEST_F(RoadManagerTest, ARowNamingAFinaleClosesItsLevelsWithItAndAReplayKeepsIt) {
  content::RegisterEndSegment({.name = "Segment_End_Other"});
  // Threshold 1 limits the named finale to the first level; after one win the second row applies,
  // and it has no name.
  WriteSettings(R"({"lvlsCollection": [
      {"lvlThreshold": 1, "maxSegments": 1, "segments": ["Segment_Straight"], "endSegment": "Segment_End_Other"},
      {"lvlThreshold": 99, "maxSegments": 1, "segments": ["Segment_Straight"]}]})");
  BuildScene();
  EXPECT_EQ(BuiltSegments(), (std::vector<std::string>{"Segment_Straight", "Segment_End_Other"}));
  EXPECT_EQ(manager->CurrentRoad()->GetEndSegment()->gameObject()->name(), "Segment_End_Other");
  manager->RestartLvl();
  EXPECT_EQ(BuiltSegments().back(), "Segment_End_Other");
  WinLevel();
  manager->LoadNextLvl();
  EXPECT_EQ(BuiltSegments().back(), "Segment_End") << "the next row names none: the manager's";
}

// Every lost try at a road is told to its finale when the road is built
// again (a boss grows weaker); a restart without a loss, or a new roll, is not.
TEST_F(RoadManagerTest, TheFinaleHearsHowManyTriesAtItsRoadWereLost) {
  sw::Templates::Register("Segment_End_Recording", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("Segment_End_Recording", parent);
    go->AddComponent<RecordingEnd>();
    return go;
  });
  GamePlayManager* flow = sw::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
  BuildScene();
  // Changed after BuildScene, so the first road still has the plain end; the LoadNextLvl below
  // builds the first one with the recording finale.
  manager->endSegmentTmp = {"Segment_End_Recording"};
  // Attached once the GamePlayManager exists, so that a failed level can reach the road manager.
  manager->AttachEvents();
  // Each build makes a new finale, which must have been told exactly once; -1 stands for a finale
  // of another type, or for no call or several.
  auto told = [this] {
    auto* end = dynamic_cast<RecordingEnd*>(manager->CurrentRoad()->GetEndSegment());
    return end && end->told.size() == 1 ? end->told.front() : -1;
  };
  manager->LoadNextLvl();
  EXPECT_EQ(told(), 0);
  flow->LvlFailed("fail");
  manager->RestartLvl();
  EXPECT_EQ(told(), 1);
  manager->RestartLvl();  // restarted by hand: nothing more was lost
  EXPECT_EQ(told(), 1);
  flow->LvlFailed("fail");
  manager->RestartLvl();
  EXPECT_EQ(told(), 2);
  EXPECT_EQ(manager->LostTries(), 2);
  WinLevel();
  // A newly rolled road starts its count at 0, dropping the two tries lost on the previous one.
  manager->LoadNextLvl();
  EXPECT_EQ(told(), 0);
  EXPECT_EQ(manager->LostTries(), 0);
}

TEST_F(RoadManagerTest, EmptyTableGivesSpawnThenEndSegment) {
  WriteSettings(R"({"lvlsCollection": []})");
  BuildScene();
  EXPECT_EQ(BuiltSegments(), std::vector<std::string>{"Segment_End"});
  Road* road = manager->CurrentRoad();
  // The end segment starts at the spawn segment's joint (30 units), the spawn point is 8 in.
  EXPECT_NEAR(road->RoadLenght(), 22.0f, 1e-4f);
}

TEST_F(RoadManagerTest, FinishedRoadModeTakesTheLevelsRoadInTurn) {
  content::RegisterRoad({.name = "Road_A", .spawnLength = 50.0f});
  content::RegisterRoad({.name = "Road_B", .spawnLength = 60.0f});
  WriteSettings(R"({"settings": {"IsUsingSegments": false}, "roadsCollection": ["Road_A", "Road_B"]})");
  BuildScene();
  EXPECT_EQ(manager->CurrentRoad()->gameObject()->name(), "Road_A");
  WinLevel();
  manager->LoadNextLvl();
  EXPECT_EQ(manager->CurrentRoad()->gameObject()->name(), "Road_B");
  WinLevel();
  // With two roads, level 3 wraps round to the first: (3 - 1) % 2 = 0.
  manager->LoadNextLvl();
  EXPECT_EQ(manager->CurrentRoad()->gameObject()->name(), "Road_A");
  EXPECT_THAT(manager->CurrentRoad()->SpawnedSegments(), IsEmpty());
}

TEST_F(RoadManagerTest, FinishedRoadModeWithoutRoadsBuildsNothingAndSaysWhy) {
  WriteSettings(R"({"settings": {"IsUsingSegments": false}})");
  sw::ScopedLogCapture capture;
  BuildScene();
  EXPECT_EQ(manager->CurrentRoad(), nullptr);
  EXPECT_TRUE(capture.Contains("No finished road for level 1"));
}

TEST_F(RoadManagerTest, UnreadableSettingsFallBackToSpawnAndEnd) {
  WriteSettings("{ not json");
  // Has to be open before BuildScene, because the settings are read in there.
  sw::ScopedLogCapture capture;
  BuildScene();
  ASSERT_NE(manager->CurrentRoad(), nullptr);
  EXPECT_EQ(BuiltSegments(), std::vector<std::string>{"Segment_End"});
  EXPECT_TRUE(capture.Contains("RoadGeneratorSettings"));
}

}  // namespace
