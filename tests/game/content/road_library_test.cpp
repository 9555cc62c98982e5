// The shipped road content: the segment library, the unlock table that
// draws on it and the finished roads of the other mode. These are the
// promises the level designer keeps whatever the data says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "game/content/game_content.h"
#include "game/content/road_mix_content.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/end_boss.h"
#include "game/finales/wall_end_segment.h"
#include "game/levelflow/game_play_manager.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/barrier_obstacle.h"
#include "game/obstacles/barriers_group.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_generator_settings.h"
#include "game/road/road_segment.h"
#include "game/road/spawn_segment.h"
#include "tests/game/content/game_journey_support.h"
#include "tests/game/content/shipped_content_fixture.h"

namespace {

// Tests that walk the table go through levels 1 to 50, both ends included. The table itself counts
// from 0, so they ask it for level - 1.
constexpr int kLevelsPlanned = 50;

// Copies made by Build pile up in holders for the whole test, so pointers into one copy stay good
// while others are built. TearDown destroys them together.
class RoadLibraryTest : public sw::test::ShippedContentTest {
 protected:
  // The base SetUp goes first: it points the resources at the shipped assets and registers the
  // content before the settings are asked for. A fatal failure here makes gtest skip the test
  // body, so the tests use settings without a null check.
  void SetUp() override {
    ShippedContentTest::SetUp();
    settings = RoadGeneratorSettings::Instance();
    ASSERT_NE(settings, nullptr);
  }
  void TearDown() override {
    // The holders go, and the destroys are flushed, while the engine is still up; the base
    // TearDown comes last.
    for (sw::GameObject* holder : holders) sw::Destroy(holder);
    FlushDestroys();
    EngineTest::TearDown();
  }

  /// A copy of the template, built under an inactive holder so that none of
  /// its hooks run; gone at the end of the test.
  sw::GameObject* Build(const std::string& name) {
    sw::GameObject* holder = sw::GameObject::Create("Holder");
    holder->SetActive(false);
    // Recorded before the spawn, so the holder is cleaned up even when Spawn gives back null.
    holders.push_back(holder);
    return sw::Templates::Spawn(name, holder->transform());
  }

  /// Every segment any level of the table may roll, end segments apart.
  std::set<std::string> PoolSegments() const {
    // The set drops repeats: a segment listed by several rows of the table is built and checked
    // once.
    std::set<std::string> names;
    for (const RoadLvlData& row : settings->lvlsCollection) names.insert(row.segments.begin(), row.segments.end());
    return names;
  }

  /// The finale a level ends with (levels from 1).
  std::string FinaleOf(int level) const { return settings->GetDataForLvl(level - 1).endSegment.name; }

  const RoadGeneratorSettings* settings = nullptr;
  std::vector<sw::GameObject*> holders;
};

// Other is the catch-all for an end that carries neither of the two finale components.
enum class Finale { Walls, Boss, Other };

Finale KindOf(const sw::GameObject* end) {
  if (end->GetComponent<WallEndSegment>()) return Finale::Walls;
  if (end->GetComponent<BossEndSegment>()) return Finale::Boss;
  return Finale::Other;
}

// Pool segments and finales are checked apart because they must differ: a pool segment may not
// carry an EndSegment, while a level's finale has to be walls or a boss.
TEST_F(RoadLibraryTest, EveryTemplateTheTableNamesIsRegisteredAndBuildsAsWhatItIs) {
  for (const std::string& name : PoolSegments()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(sw::Templates::Has(name));
    sw::GameObject* copy = Build(name);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<RoadSegment>(), nullptr);
    EXPECT_EQ(copy->GetComponent<EndSegment>(), nullptr) << "an end segment in the middle of a road";
  }
  for (int level = 1; level <= kLevelsPlanned; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string finale = FinaleOf(level);
    ASSERT_TRUE(sw::Templates::Has(finale)) << finale;
    sw::GameObject* copy = Build(finale);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(KindOf(copy), Finale::Other) << finale << " is neither walls nor a boss";
  }
}

TEST_F(RoadLibraryTest, TheLibraryHasTwoDozenSegmentsWithTheirAnchorsAndHonestLengths) {
  const std::set<std::string> names = PoolSegments();
  EXPECT_GE(names.size(), 24u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    sw::GameObject* copy = Build(name);
    ASSERT_NE(copy, nullptr);
    const RoadSegment* segment = copy->GetComponent<RoadSegment>();
    ASSERT_NE(segment, nullptr);
    ASSERT_NE(segment->Mesh(), nullptr);
    ASSERT_NE(segment->NextJoint(), nullptr);
    // 80 world units of road cost one unit of a level's budget.
    const float length = segment->SurfaceLocalBounds(copy->transform()).size().x;
    // Together the two checks rule out a segment shorter than 80: the cast cuts the fraction off,
    // so a length of 250 must report 3 units, and 79 would come to 0, which is below the minimum.
    EXPECT_GE(segment->RoadUnits(), 1);
    EXPECT_EQ(segment->RoadUnits(), static_cast<int>(length / 80.0f)) << "length " << length;
    EXPECT_FALSE(segment->ObstaclesPositions().empty());
    EXPECT_FALSE(segment->OffRoadObstaclesPositions().empty());
    EXPECT_FALSE(segment->TreesPositions().empty());
  }
}

// From one level to the next the pool and the budget may stay level but never shrink. Growth is
// asked for just between the first planned level and the last, after the loop.
TEST_F(RoadLibraryTest, EveryLevelCanRollARoadAndTheTableGrowsHarder) {
  ASSERT_GE(settings->lvlsCollection.size(), 1u);
  size_t previousPool = 0;
  int previousBudget = 0;
  for (int level = 1; level <= kLevelsPlanned; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const RoadLvlPool pool = settings->GetDataForLvl(level - 1);
    // Starts far above any real budget, so an empty pool leaves it there and fails the check below
    // instead of passing unnoticed.
    int shortest = 1 << 30;
    for (const sw::Template& t : pool.segments) shortest = std::min(shortest, RoadSegment::RoadUnitsOf(t));
    EXPECT_LE(shortest, pool.maxLength) << "nothing in the pool fits the budget";
    EXPECT_GE(pool.segments.size(), previousPool);
    EXPECT_GE(pool.maxLength, previousBudget);
    previousPool = pool.segments.size();
    previousBudget = pool.maxLength;
  }
  EXPECT_GT(settings->GetDataForLvl(kLevelsPlanned - 1).maxLength, settings->GetDataForLvl(0).maxLength);
  EXPECT_GT(settings->GetDataForLvl(kLevelsPlanned - 1).segments.size(), settings->GetDataForLvl(0).segments.size());
}

TEST_F(RoadLibraryTest, BothFinalesComeEarlyAndTakeTurnsWhileBossesAndBarricadesGrow) {
  // Indexing the map creates a missing kind with a count of 0, so a finale that never came up
  // fails the checks at the end.
  std::map<Finale, int> firstFive;
  int strongestBoss = 0, strongestBarricade = 0, lastBossHp = 0;
  for (int level = 1; level <= kLevelsPlanned; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    sw::GameObject* end = Build(FinaleOf(level));
    ASSERT_NE(end, nullptr);
    const Finale kind = KindOf(end);
    if (level <= 5) ++firstFive[kind];
    if (kind == Finale::Boss) {
      std::vector<EndBoss*> bosses;
      // The true takes in inactive objects; under Build's inactive holder nothing is active, so a
      // search without it would come back empty.
      end->GetComponentsInChildren(bosses, true);
      ASSERT_EQ(bosses.size(), 1u);
      const EndBoss* boss = bosses[0];
      // Levels that end in walls leave lastBossHp alone, so each boss is measured against the boss
      // before it. Equal strength passes.
      EXPECT_GE(boss->maxHp, lastBossHp) << "a boss weaker than an earlier one";
      lastBossHp = boss->maxHp;
      strongestBoss = std::max(strongestBoss, boss->maxHp);
    }
    // Never three levels in a row with the same finale.
    if (level >= 3) {
      // Level 3 is the first with two levels behind it; earlier ones would ask the table for a
      // level below 1. The window holds names, so a finale used twice is built once, but kinds are
      // what is compared: two bosses of different strength are two names and still one kind.
      std::set<std::string> window;
      for (int back = 0; back < 3; ++back) window.insert(FinaleOf(level - back));
      std::set<Finale> kinds;
      for (const std::string& name : window) kinds.insert(KindOf(Build(name)));
      EXPECT_EQ(kinds.size(), 2u);
    }
    // Takes the strongest barricade of the whole pool at two levels. At level 10 the mark to beat
    // is 0, so some barricade must exist by then; at the last level it is level 10's value, and an
    // equal one fails.
    if (level == 10 || level == kLevelsPlanned) {
      int barricade = 0;
      for (const sw::Template& t : settings->GetDataForLvl(level - 1).segments) {
        std::vector<BarricadeObstacle*> found;
        Build(t.name)->GetComponentsInChildren(found, true);
        for (const BarricadeObstacle* b : found) barricade = std::max(barricade, b->hp);
      }
      EXPECT_GT(barricade, strongestBarricade) << "no stronger barricade than before";
      strongestBarricade = barricade;
    }
  }
  EXPECT_GE(firstFive[Finale::Walls], 1);
  EXPECT_GE(firstFive[Finale::Boss], 1);
  EXPECT_GE(strongestBoss, 100) << "the last bosses need a big crowd";
}

// Each gate row offers a choice: a helping gate beside a hurting one, or two
// of a kind whose better one depends on the crowd's count (+10 or x2, -10 or ÷2).
TEST_F(RoadLibraryTest, EveryGateRowIsAChoiceThatMatters) {
  int rows = 0, countDependent = 0;
  for (const std::string& name : PoolSegments()) {
    std::vector<BarriersGroup*> groups;
    Build(name)->GetComponentsInChildren(groups, true);
    for (const BarriersGroup* group : groups) {
      SCOPED_TRACE(name + "/" + group->gameObject()->name());
      std::vector<BarrierObstacle*> gates;
      group->gameObject()->GetComponentsInChildren(gates, true);
      ASSERT_GE(gates.size(), 2u);
      ++rows;
      // Holds true for a helping gate and false for a hurting one, so a size of 2 means the row
      // has both.
      std::set<bool> kinds;
      for (const BarrierObstacle* g : gates) kinds.insert(BarrierObstacle::IsGood(g->TypeOfOperation(), g->Value()));
      // Collects the index of the best gate for each crowd from 1 to 200. With +10 first and x2
      // second, a crowd of 5 gives 15 against 10 and picks index 0; 10 gives 20 on both sides, and
      // the tie stays with the earlier gate; 11 gives 21 against 22 and picks index 1. Two entries
      // mean the count decides.
      std::set<size_t> bestAt;
      for (int count = 1; count <= 200; ++count) {
        size_t best = 0;
        for (size_t i = 1; i < gates.size(); ++i)
          if (BarrierObstacle::TargetCount(gates[i]->TypeOfOperation(), gates[i]->Value(), count) >
              BarrierObstacle::TargetCount(gates[best]->TypeOfOperation(), gates[best]->Value(), count))
            best = i;
        bestAt.insert(best);
      }
      if (bestAt.size() > 1) ++countDependent;
      // Either reason is enough: a good gate beside a bad one, or a best gate that changes with
      // the count.
      EXPECT_TRUE(kinds.size() == 2 || bestAt.size() > 1) << "one gate of the row is always the better one";
    }
  }
  EXPECT_GE(rows, 20);
  EXPECT_GE(countDependent, 10) << "too few rows where the count decides";
}

TEST_F(RoadLibraryTest, FinishedRoadsBuildWholeWithTheirFinale) {
  ASSERT_GE(settings->roadsCollection.size(), 3u);
  EXPECT_EQ(settings->roadsCollection, content::FinishedRoadNames());
  for (const std::string& name : settings->roadsCollection) {
    SCOPED_TRACE(name);
    // Active, as the road manager places it: Init looks among active objects.
    sw::GameObject* copy = sw::Templates::Spawn(name);
    ASSERT_NE(copy, nullptr);
    // There is no holder here, so the copy itself goes on the list for TearDown.
    holders.push_back(copy);
    Road* road = copy->GetComponent<Road>();
    ASSERT_NE(road, nullptr);
    ASSERT_NE(road->GetSpawnSegment(), nullptr);
    EXPECT_GE(road->SpawnedSegments().size(), 3u);
    // The end segment is asked for after Init, and it must be the very object that closes the list
    // of spawned segments.
    road->Init();
    ASSERT_NE(road->GetEndSegment(), nullptr);
    EXPECT_EQ(road->SpawnedSegments().back().Get(), static_cast<RoadSegment*>(road->GetEndSegment()));
    EXPECT_GT(road->RoadLenght(), 160.0f);
  }
}

// The other mode in play: the first finished road is the first level's, and
// a crowd left in the middle of it runs it to the end (its gates only help).
class FinishedRoadJourneyTest : public journey::GameJourneyTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so the game starts with this table: segments switched off, no
    // level rows, and three finished roads to take in order.
    roadTable = R"({"settings": {"IsUsingSegments": false}, "lvlsCollection": [],
                    "roadsCollection": ["Road_Finished_FirstSteps", "Road_Finished_Weave", "Road_Finished_Roadblock"]})";
    GameJourneyTest::SetUp();
  }
};

TEST_F(FinishedRoadJourneyTest, TheFirstFinishedRoadIsPlayedToAWin) {
  ASSERT_EQ(Wallet().CurrentLvlNo(), 1);
  Road* road = sw::FindObjectOfType<Road>();
  ASSERT_NE(road, nullptr);
  ASSERT_NE(road->GetEndSegment(), nullptr);
  // Searching back from position 0 can match just at the start, so this tests for a prefix and
  // lets the object's name carry a suffix.
  EXPECT_EQ(road->gameObject()->name().rfind("Road_Finished_FirstSteps", 0), 0u) << road->gameObject()->name();
  EXPECT_NE(road->GetEndSegment()->GetComponent<WallEndSegment>(), nullptr);

  bool won = false;
  // Subscribed before PLAY so the win can't be missed. The connection is declared after won and
  // therefore ends before it, so the callback never writes to a dead variable.
  sw::ScopedConnection success = GamePlayManager::Instance()->OnLvlSuccess.Subscribe([&](int) { won = true; });
  TapPlay();
  ASSERT_TRUE(Running());
  // Waits for the success event, not for the run to stop, since a lost run stops too. The wait
  // ends at the win, or fails after 7200 frames.
  EXPECT_TRUE(FramesUntil([&] { return won; }, 60 * 120)) << "the level never ended in a win";
}

}  // namespace
