/*
 * Checks how the end of a road reports the level's outcome to the game play manager. StartEnding
 * hands over the player, NotifyResult then gives success or failure, and the fixture records what
 * the manager announces. The first result wins, and a success carries the player's count at the
 * time it is reported.
 */
#include "game/road/end_segment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "tests/game/road/road_test_support.h"

namespace {

// A finale that reports through the base after a delay, as the boss does.
class DelayedEnd : public EndSegment {
 public:
  float delayS = 0.5f;

 protected:
  // Ignores the delay passed in and gives the base its own, so the report comes 0.5 s later.
  void NotifySuccess(float) override { EndSegment::NotifySuccess(delayS); }
};

class EndSegmentTest : public road_test::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    flow = sw::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
    success = flow->OnLvlSuccess.Subscribe([this](int count) { results.push_back(count); });
    failed = flow->OnLvlFailDetail.Subscribe([this](std::string source) { failures.push_back(source); });
    player = sw::GameObject::Create("Player")->AddComponent<PlayerBall>();
    player->ballsAmmount = 12;
  }
  GamePlayManager* flow = nullptr;
  PlayerBall* player = nullptr;
  std::vector<int> results;
  std::vector<std::string> failures;
  // Declared after the vectors so they are destroyed first; their callbacks write into those
  // vectors.
  sw::ScopedConnection success, failed;
};

TEST_F(EndSegmentTest, ReportsOneResultOnlyWithThePlayersCount) {
  auto* end = sw::GameObject::Create("End")->AddComponent<EndSegment>();
  end->StartEnding(player);
  EXPECT_EQ(end->CurrentPlayer(), player);
  end->NotifyResult(true);
  end->NotifyResult(false);
  end->NotifyResult(true);
  EXPECT_EQ(results, std::vector<int>{12});
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(end->WasResult());
}

TEST_F(EndSegmentTest, FailureIsReportedWithTheFailSource) {
  auto* end = sw::GameObject::Create("End")->AddComponent<EndSegment>();
  end->StartEnding(player);
  end->NotifyResult(false);
  EXPECT_EQ(failures, std::vector<std::string>{"fail"});
  EXPECT_TRUE(results.empty());
}

TEST_F(EndSegmentTest, DelayedSuccessTakesTheCountAtThatMoment) {
  auto* end = sw::GameObject::Create("End")->AddComponent<DelayedEnd>();
  end->StartEnding(player);
  end->NotifyResult(true);
  StepSeconds(0.3);
  EXPECT_TRUE(results.empty());
  // Changed between the request and the report: 0.3 s is before the delay ends, 0.6 s after it. A
  // count taken at the request would give 12.
  player->ballsAmmount = 7;
  StepSeconds(0.3);
  EXPECT_EQ(results, std::vector<int>{7});
}

}  // namespace
