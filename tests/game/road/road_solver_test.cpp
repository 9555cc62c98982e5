// The road solver: the gate arithmetic at the cap, the barricade's toll, the
// best and the random choices over small roads worked out by hand, and the
// boss a road gets.
#include "game/road/road_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

using road_solver::Gate;
using road_solver::GateOp;
using road_solver::Plan;
using road_solver::Step;

Step Row(std::vector<Gate> gates) { return {Step::Kind::Row, std::move(gates), {}}; }
Step Lone(Gate gate) { return {Step::Kind::LoneGate, {gate}, {}}; }
Step Hazard(float laneM) {
  Step s{Step::Kind::Hazard, {}, {}};
  s.laneM = laneM;
  return s;
}
Step Barricade(int hp, int soldiers) {
  Step s{Step::Kind::Barricade, {}, {}};
  s.barricade.hp = hp;
  s.barricade.soldiers = soldiers;
  return s;
}

TEST(RoadSolverTest, GatesCountAsTheGameDoesWithinTheCap) {
  struct Case {
    Gate gate;
    int count, cap, expected;
  };
  const std::vector<Case> cases = {
      {{GateOp::Add, 10}, 195, 200, 200},  {{GateOp::Subtract, 5}, 3, 200, 0},
      {{GateOp::Multiply, 5}, 3, 200, 15}, {{GateOp::Multiply, 3}, 150, 200, 200},
      {{GateOp::Divide, 2}, 7, 200, 3},    {{GateOp::Divide, -2}, 7, 200, 0},
      {{GateOp::Divide, 0}, 7, 200, 0},    {{GateOp::Multiply, 1000000}, 100000, 999, 999},
  };
  for (const Case& c : cases)
    EXPECT_EQ(road_solver::Apply(c.gate, c.count, c.cap), c.expected)
        << static_cast<int>(c.gate.op) << " " << c.gate.value << " on " << c.count;
}

TEST(RoadSolverTest, ABarricadeCostsAFewShotsToABigCrowdAndEverythingToASmallOne) {
  // 2 soldiers every 1.2 s; the crowd hits after 2 s walking, then every 1.5 s.
  road_solver::Barricade b;
  b.hp = 10;
  b.soldiers = 2;
  // 100 members: the first hits at 2 s (2 shots so far) take all 10 points.
  EXPECT_EQ(road_solver::Survivors(b, 100), 98);
  // 4 members: 2 left at 2 s hit (10 -> 8); by 3.5 s 4 shots have been fired.
  EXPECT_EQ(road_solver::Survivors(b, 4), 0);
  EXPECT_EQ(road_solver::Survivors(b, 0), 0);
  b.hp = 0;
  EXPECT_EQ(road_solver::Survivors(b, 5), 5);
}

TEST(RoadSolverTest, BestAndRandomChoicesOfSmallRoads) {
  // From 3: +10 gives 13, x2 gives 6.
  Plan one{{Row({{GateOp::Add, 10}, {GateOp::Multiply, 2}})}};
  road_solver::Forecast f = road_solver::Solve(one, 3, 200);
  EXPECT_EQ(f.best, 13);
  EXPECT_DOUBLE_EQ(f.randomMean, 9.5);
  EXPECT_DOUBLE_EQ(f.randomSpread, 3.5);
  EXPECT_DOUBLE_EQ(f.RandomReaches(10), 0.5);
  EXPECT_DOUBLE_EQ(std::accumulate(f.randomDistribution.begin(), f.randomDistribution.end(), 0.0), 1.0);

  // Two rows: 10 -> (20 | 13) -> x3 -> (60 | 39); a cap of 50 clamps it.
  Plan two{{Row({{GateOp::Multiply, 2}, {GateOp::Add, 3}}), Row({{GateOp::Multiply, 3}})}};
  EXPECT_EQ(road_solver::Solve(two, 10, 200).best, 60);
  EXPECT_EQ(road_solver::Solve(two, 10, 50).best, 50);

  // A lone gate is taken half the time by chance, always when it helps.
  Plan lone{{Lone({GateOp::Multiply, 2}), Lone({GateOp::Subtract, 4})}};
  f = road_solver::Solve(lone, 5, 200);
  EXPECT_EQ(f.best, 10);
  EXPECT_DOUBLE_EQ(f.randomMean, (10 + 6 + 5 + 1) / 4.0);

  // A wrong gate can end the run before the barricade: 0 stays 0.
  Plan fight{{Row({{GateOp::Subtract, 30}, {GateOp::Multiply, 3}}), Barricade(10, 2)}};
  f = road_solver::Solve(fight, 20, 200);
  EXPECT_EQ(f.best, 58);
  EXPECT_DOUBLE_EQ(f.randomDistribution[0], 0.5);
  EXPECT_EQ(fight.Describe(), "-30|x3 ; [10]");
}

TEST(RoadSolverTest, TheBossLeavesTheBestLineAMarginAndRandomLinesAreUnlikelyToBeatIt) {
  // Random choices: 16 members or 40, evenly.
  Plan plan{{Row({{GateOp::Add, 6}, {GateOp::Multiply, 4}})}};
  const road_solver::Forecast f = road_solver::Solve(plan, 10, 200);
  ASSERT_EQ(f.best, 40);
  // 50 % of 40 would be 20, which half of the random lines reach: the boss
  // rises above them, but the best line keeps a tenth of its crowd.
  EXPECT_EQ(road_solver::BossHpFor(f, 50, 10), 36);
  // A road with no real choice: its boss stays beatable, by one member.
  Plan bare{{Row({{GateOp::Add, 1}})}};
  const road_solver::Forecast tiny = road_solver::Solve(bare, 3, 200);
  EXPECT_EQ(road_solver::BossHpFor(tiny, 60, 10), 3);
  // Wide choices: strength decides.
  Plan wide{{Row({{GateOp::Multiply, 10}, {GateOp::Add, 1}, {GateOp::Add, 2}, {GateOp::Add, 3}})}};
  const road_solver::Forecast w = road_solver::Solve(wide, 10, 200);
  ASSERT_EQ(w.best, 100);
  EXPECT_EQ(road_solver::BossHpFor(w, 70, 10), 70);
  EXPECT_LE(w.RandomReaches(70), road_solver::kRandomWinsAtMost);
}

// A hazard costs nothing to a crowd that fits its clear lane and a share of
// the overhang to a wider one; a road with no clear lane costs everything.
TEST(RoadSolverTest, AHazardTakesMoreOfACrowdTheWiderItRunsThanItsLane) {
  struct Case {
    float lane;
    int count, expected;
  };
  // 100 members run 5.7 m wide, 400 run 11.4 m, 900 run 17.1 m.
  const std::vector<Case> cases = {
      {10.0f, 100, 100}, {5.8f, 100, 100}, {5.0f, 100, 88}, {5.0f, 400, 175},
      {7.0f, 900, 368},  {0.0f, 400, 0},   {-1.0f, 400, 0}, {5.0f, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(road_solver::HazardSurvivors(c.lane, c.count), c.expected) << c.lane << " m for " << c.count;
  EXPECT_NEAR(road_solver::CrowdWidth(400), 11.4f, 0.01f);

  // The best line pays it too: it comes after the gates here, so the big
  // crowd of the x10 pays more than the +5.
  Plan plan{{Row({{GateOp::Multiply, 10}, {GateOp::Add, 5}}), Hazard(5.0f)}};
  const road_solver::Forecast f = road_solver::Solve(plan, 40, 999);
  EXPECT_EQ(f.best, road_solver::HazardSurvivors(5.0f, 400));
  // A random line keeps the clear half of the road on average, never more
  // than a good line: 175 of 400, 23 of 45 (which a good line gets through).
  EXPECT_EQ(road_solver::HazardSurvivors(5.0f, 45), 45);
  EXPECT_DOUBLE_EQ(f.randomDistribution[175], 0.5);
  EXPECT_DOUBLE_EQ(f.randomDistribution[23], 0.5);
  EXPECT_EQ(road_solver::RandomHazardSurvivors(9.0f, 100), 90);
  EXPECT_EQ(plan.Describe(), "x10|+5 ; !5.0");
}

TEST(RoadSolverTest, ABossMetAgainAfterLostTriesIsWeakerDownToAFloor) {
  struct Case {
    int hp, retries, expected;
  };
  const std::vector<Case> cases = {{200, 0, 200}, {200, 1, 110},  {200, 2, 20}, {200, 3, 20},
                                   {200, 9, 20},  {200, -1, 200}, {1, 3, 1},    {3, 3, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(road_solver::RetryBossHp(c.hp, c.retries), c.expected) << c.hp << " after " << c.retries;
}

}  // namespace
