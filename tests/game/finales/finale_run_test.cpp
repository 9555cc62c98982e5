// Whole roads ending in a finale, played headless with the pointer: the road
// manager builds the level's road with the finale its table row names, the
// player drags the crowd down it, and the finale decides the level.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "game/crowd/user_input_manager.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/destroyable_wall.h"
#include "game/finales/end_boss.h"
#include "game/finales/wall_end_segment.h"
#include "game/finales/wall_spawner.h"
#include "game/progress/player_wallet.h"
#include "game/progress/wallet_owner.h"
#include "game/road/road.h"
#include "game/road/road_content.h"
#include "game/road/road_manager.h"
#include "tests/game/finales/finale_test_support.h"

namespace {

// Plays whole levels at sixty frames a second from a road table written to a temporary folder.
// BuildLevel writes the table, points the resource root at it, creates the objects the level needs
// and lets the road manager build the road. The test then puts a crowd on the road's spawn
// segment, and Play steers it with scripted touches until the base fixture records a win or a
// failure. The wallet component here only supplies a wallet owner to the scene.
class WalletHolder : public sw::Component, public IWalletOwner {
 public:
  PlayerWallet& Wallet() override { return wallet_; }

 private:
  PlayerWallet wallet_;
};

class FinaleRunTest : public finale_test::FinaleTest {
 protected:
  void SetUp() override {
    FinaleTest::SetUp();
    sw::Input::SetSource(&input);
    sw::Screen::SetSize(1080, 1920);
    // The test's name is part of the folder, so tests running at the same time do not overwrite
    // each other's table.
    root = std::filesystem::temp_directory_path() /
           ("swarmway_finale_run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root / "Settings");
    content::RegisterRoadContent();
    content::RegisterFinalesContent();
  }
  void TearDown() override {
    // The source is global and points at this fixture's own input, so it has to be cleared before
    // the fixture is gone.
    sw::Input::SetSource(nullptr);
    UserInputManager::SetPointerOverUIQuery(nullptr);
    FinaleTest::TearDown();
    // The shared root goes back to the real assets before the temporary folder is deleted, so
    // later tests do not read from a missing place.
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    std::filesystem::remove_all(root);
  }

  /// The game scene with a one-row table: a straight, then `finale`.
  Road* BuildLevel(const std::string& finale) {
    const std::string json = R"({"settings": {"IsUsingSegments": true}, "lvlsCollection": [
        {"lvlThreshold": 9999, "maxSegments": 1, "segments": ["Segment_Straight"], "endSegment": ")" +
                             finale + R"("}], "roadsCollection": []})";
    std::FILE* f = std::fopen((root / "Settings/RoadGeneratorSettings.json").c_str(), "w");
    std::fputs(json.c_str(), f);
    // Closing flushes the text to disk, and this must happen before the manager loads the table.
    std::fclose(f);
    sw::Resources::SetRoot(root);
    // The tagged container, the wallet owner and the input manager are created first, so they are
    // in place when the road manager initializes and loads.
    sw::GameObject::Create("World")->SetTag(RoadManager::CONTAINER_TAG);
    sw::GameObject::Create("PlayerManager")->AddComponent<WalletHolder>();
    sw::GameObject::Create("UserInputManager")->AddComponent<UserInputManager>();
    auto* manager = sw::GameObject::Create("RoadManager")->AddComponent<RoadManager>();
    manager->roadTemplate = {"Road"};
    // This differs from the finales named in the tests' rows, so a road closed with this segment
    // instead would fail their type checks.
    manager->endSegmentTmp = {"Segment_End"};
    manager->Initialize();
    manager->LoadContent();
    return manager->CurrentRoad();
  }

  void Frame() {
    // Input is sampled before the tick so that the frame acts on the touch set just before it.
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  }
  /// Runs the crowd, steering it left and right with the finger for the
  /// first seconds, until the level has a result.
  bool Play(PlayerBall* ball, float maxSeconds = 60.0f) {
    ball->StartMove();
    input.Press({540, 1400});
    float x = 540.0f;
    // The default of sixty seconds allows at most 3600 frames; running out returns false and fails
    // the test.
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60.0f); ++frame) {
      if (frame < 240) {
        // The finger moves 3 pixels a frame and turns every 40 frames, so x swings between 540 and
        // 660. After six stretches, at frame 240, it is back at 540 and is lifted.
        x += (frame / 40) % 2 == 0 ? 3.0f : -3.0f;
        input.MoveTo({x, 1400});
      } else if (frame == 240) {
        input.Release();
      }
      Frame();
      // The check follows every frame, so Play stops in the frame of the result and the crowd
      // cannot change before the test reads it.
      if (!results.empty() || !failures.empty()) return true;
    }
    return false;
  }

  sw::ScriptedInput input;
  std::filesystem::path root;
};

TEST_F(FinaleRunTest, ACrowdBiggerThanTheBossBeatsItAndWins) {
  Road* road = BuildLevel("Segment_End_Boss");
  ASSERT_NE(road, nullptr);
  auto* boss = dynamic_cast<BossEndSegment*>(road->GetEndSegment());
  ASSERT_NE(boss, nullptr) << "the row's finale closes the road";
  PlayerBall* ball = MakePlayer(30, 10.0f, road->spawnSegment.Get());
  ASSERT_TRUE(Play(ball));
  EXPECT_TRUE(failures.empty());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_GT(results[0], 0);
  EXPECT_LE(results[0], 30);
  // The number reported must match the crowd still standing, not the thirty that set out.
  EXPECT_EQ(results[0], ball->BallsAmmount()) << "the survivors are the result";
  EXPECT_EQ(boss->TargetBoss()->Health(), 0);
  EXPECT_EQ(freezeOffers, 0) << "30 members against 20 hit points: no offer";
  EXPECT_EQ(boss->CurrentPlayer(), ball);
}

TEST_F(FinaleRunTest, ACrowdTooSmallForTheBossLosesTheLevel) {
  Road* road = BuildLevel("Segment_End_Boss");
  ASSERT_NE(road, nullptr);
  auto* boss = dynamic_cast<BossEndSegment*>(road->GetEndSegment());
  ASSERT_NE(boss, nullptr);
  PlayerBall* ball = MakePlayer(5, 10.0f, road->spawnSegment.Get());
  ASSERT_TRUE(Play(ball));
  EXPECT_EQ(failures, std::vector<std::string>{"fail"});
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(freezeOffers, 1) << "5 members against 20 hit points: the freeze is offered";
  EXPECT_GT(boss->TargetBoss()->Health(), 0);
  // Each of the five arrivals takes one point from twenty, so at most fifteen can be left.
  EXPECT_LE(boss->TargetBoss()->Health(), 20 - 5) << "every member that arrived took one";
}

TEST_F(FinaleRunTest, TheBallBreaksTheWallsItsSpeedAllowsAndWinsByTheirNumber) {
  Road* road = BuildLevel("Segment_End_Walls");
  ASSERT_NE(road, nullptr);
  auto* end = dynamic_cast<WallEndSegment*>(road->GetEndSegment());
  ASSERT_NE(end, nullptr);
  PlayerBall* ball = MakePlayer(12, 10.0f, road->spawnSegment.Get());
  ASSERT_TRUE(Play(ball));
  EXPECT_TRUE(failures.empty());
  // The shipped row: 1 to 10 give way to a ball at 10; 11 stops it.
  EXPECT_EQ(results, std::vector<int>{10});
  EXPECT_EQ(end->Spawner()->DestroyedWalls(), 10);
  // With walls 1 to 10 destroyed, the front of the spawned list is the first one still standing,
  // the wall that needs 11.
  EXPECT_EQ(end->Spawner()->SpawnedWalls().front()->TargetSpeed(), 11);
  EXPECT_EQ(end->CurrentPlayer(), ball);
}

}  // namespace
