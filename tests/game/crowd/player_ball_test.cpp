#include "game/crowd/player_ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/platform/os_bridge.h"
#include "engine/render/text_label.h"
#include "engine/tween/tween.h"
#include "game/crowd/floating_label.h"
#include "game/levelflow/game_play_manager.h"
#include "game/services/haptics_manager.h"
#include "tests/game/crowd/crowd_test_support.h"

namespace crowd_test {
namespace {

using sw::Vector3;

class PlayerBallTest : public CrowdTest {
 protected:
  PlayerBall* ball = nullptr;
  std::vector<int> events;

  void MakeBall(int start, int maxBalls = 200, float roadWidth = 100.0f) {
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = start;
    settings.maxBalls = maxBalls;
    ball = MakePlayer(settings, roadWidth);
    ball->OnBallsAmmountChanged.Subscribe([this](int n) { events.push_back(n); });
  }
  int Members() const { return static_cast<int>(ball->GroupDisplayer()->SpawnedObjects().size()); }
  bool Punching() const { return sw::Tweens::IsTweening(ball->transform()); }
};

// ---- unit count ----------------------------------------------------------------

struct CountCase {
  const char* name;
  int start;
  enum Op { Add, Substract, Set, Remove } op;
  int amount;
  int expected;
  std::vector<int> events;
  bool punch;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class PlayerBallCountTest : public PlayerBallTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PlayerBallCountTest, ClampsRaisesAndMatchesTheCrowd) {
  const CountCase& c = GetParam();
  MakeBall(c.start);
  ASSERT_EQ(Members(), c.start);
  switch (c.op) {
    case CountCase::Add:
      ball->AddBalls(c.amount);
      break;
    case CountCase::Substract:
      ball->SubstractBalls(c.amount);
      break;
    case CountCase::Set:
      ball->SetBalls(c.amount);
      break;
    case CountCase::Remove:
      ball->RemoveBall();
      break;
  }
  EXPECT_EQ(ball->BallsAmmount(), c.expected);
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(Punching(), c.punch);
  if (c.op != CountCase::Remove) { EXPECT_EQ(Members(), c.expected); }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PlayerBallCountTest,
    ::testing::Values(CountCase{"Add5At198", 198, CountCase::Add, 5, 200, {200}, true},
                      CountCase{"Add3AtMax", 200, CountCase::Add, 3, 200, {}, true},
                      CountCase{"Substract10At4", 4, CountCase::Substract, 10, 0, {0}, false},
                      CountCase{"SetToSame", 7, CountCase::Set, 7, 7, {}, false},
                      CountCase{"SetUp", 7, CountCase::Set, 9, 9, {9}, true},
                      CountCase{"SetDown", 7, CountCase::Set, 2, 2, {2}, false},
                      CountCase{"RemoveAtZero", 0, CountCase::Remove, 0, 0, {0}, false},
                      CountCase{"RemoveAtThree", 3, CountCase::Remove, 0, 2, {2}, false},
                      // Amounts at the integer limits saturate instead of overflowing.
                      CountCase{"AddIntMax", 3, CountCase::Add, INT_MAX, 200, {200}, true},
                      CountCase{"AddIntMin", 3, CountCase::Add, INT_MIN, 0, {0}, true},
                      CountCase{"SubstractIntMax", 3, CountCase::Substract, INT_MAX, 0, {0}, false},
                      CountCase{"SubstractIntMin", 3, CountCase::Substract, INT_MIN, 200, {200}, false},
                      // A negative amount turns the operation round, members included.
                      CountCase{"SubstractNegative", 3, CountCase::Substract, -4, 7, {7}, false},
                      CountCase{"AddNegative", 7, CountCase::Add, -4, 3, {3}, true},
                      CountCase{"SetIntMax", 5, CountCase::Set, INT_MAX, 200, {200}, true},
                      CountCase{"SetIntMin", 5, CountCase::Set, INT_MIN, 0, {0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerBallTest, SubstractRemovesTheOldestMembers) {
  MakeBall(4);
  ball->SubstractBalls(10);
  EXPECT_TRUE(ball->GroupDisplayer()->SpawnedObjects().empty());
  EXPECT_EQ(PoolIds(*ball->GroupDisplayer()).size(), ball->GroupDisplayer()->ObjectsPool().size());
  // The four that were active went to the back of the pool, oldest first.
  std::vector<int> pool = PoolIds(*ball->GroupDisplayer());
  EXPECT_EQ(std::vector<int>(pool.end() - 4, pool.end()), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PlayerBallTest, PunchSwellsAndReturnsToTheStartScale) {
  MakeBall(3);
  ball->AddBalls(1);
  StepSeconds(0.1);
  EXPECT_NEAR(ball->transform()->localScale().x, 1.1f, 0.02f);
  // A second punch mid-way starts again from the scale the first one started from.
  ball->AddBalls(1);
  StepSeconds(0.3);
  EXPECT_FALSE(Punching());
  EXPECT_NEAR(ball->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(PlayerBallTest, InitPlacesAddsTheBoostUnclampedAndRaisesNothing) {
  content::PlayerTemplateSettings settings;
  settings.ballsAmmount = 198;
  settings.maxBalls = 200;
  settings.poolSize = 210;
  content::RegisterPlayerContent(settings);
  sw::GameObject* go = sw::Templates::Spawn(content::kPlayerTemplateName);
  ball = go->GetComponent<PlayerBall>();
  ball->boundZOffset = 0.5f;
  int raised = 0;
  ball->OnBallsAmmountChanged.Subscribe([&](int) { ++raised; });
  ball->Init({3.0f, 0.0f, 1.0f}, {20.0f, 1.0f, 10.0f}, BallParameters(5));

  EXPECT_EQ(ball->transform()->position(), (Vector3{3.0f, 0.0f, 1.0f}));
  EXPECT_EQ(ball->StartPosition(), (Vector3{3.0f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(ball->MaxZDeviation(), 4.5f);
  EXPECT_EQ(ball->BallsAmmount(), 203);
  EXPECT_EQ(Members(), 203);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(ball->IsGameEnabled());
  EXPECT_TRUE(ball->IsAlive());
  EXPECT_EQ(ball->Label()->UnitsAmmount()->text, "203");
  ball->SubstractBalls(1);  // clamped to maxBalls first
  EXPECT_EQ(ball->BallsAmmount(), 200);
  EXPECT_EQ(ball->Label()->UnitsAmmount()->text, "200");
}

// A start-units boost beyond the pool starts the crowd with the whole pool:
// the count is capped by the members there are, so it never shows more than
// the crowd. From there every change keeps the two equal, also the changes
// that bring a start above maxBalls down to it.
struct BeyondThePoolCase {
  const char* name;
  int boost;
  std::function<void(PlayerBall&)> op;
  int expected;
};
void PrintTo(const BeyondThePoolCase& c, std::ostream* os) { *os << c.name; }

class PlayerBallBeyondThePoolTest : public PlayerBallTest, public ::testing::WithParamInterface<BeyondThePoolCase> {};

TEST_P(PlayerBallBeyondThePoolTest, CountAndCrowdStayEqual) {
  const BeyondThePoolCase& c = GetParam();
  content::PlayerTemplateSettings settings;  // 3 units, maxBalls 200, a pool of 250
  settings.maxBalls = 200;
  settings.poolSize = 250;
  ball = MakePlayer(settings, 100.0f, c.boost);
  const int pool = ball->GroupDisplayer()->MemberCapacity();
  ASSERT_EQ(pool, 250);
  const int start = static_cast<int>(std::clamp<long long>(3LL + c.boost, 0, pool));
  EXPECT_EQ(ball->BallsAmmount(), start);
  EXPECT_EQ(Members(), start);
  EXPECT_EQ(ball->Label()->UnitsAmmount()->text, std::to_string(start));

  ball->OnBallsAmmountChanged.Subscribe([this](int n) { events.push_back(n); });
  c.op(*ball);
  EXPECT_EQ(ball->BallsAmmount(), c.expected);
  EXPECT_EQ(Members(), c.expected);
  EXPECT_EQ(ball->Label()->UnitsAmmount()->text, std::to_string(c.expected));
  if (c.expected != start) { EXPECT_EQ(events, std::vector<int>{c.expected}); }
}

INSTANTIATE_TEST_SUITE_P(
    Boosts, PlayerBallBeyondThePoolTest,
    ::testing::Values(BeyondThePoolCase{"Boost400Stays", 400, [](PlayerBall&) {}, 250},
                      BeyondThePoolCase{"BoostIntMaxSaturates", INT_MAX, [](PlayerBall&) {}, 250},
                      BeyondThePoolCase{"BoostIntMinStartsEmpty", INT_MIN, [](PlayerBall&) {}, 0},
                      BeyondThePoolCase{"Substract150", 400, [](PlayerBall& b) { b.SubstractBalls(150); }, 100},
                      BeyondThePoolCase{"Substract1ComesDownToMax", 400, [](PlayerBall& b) { b.SubstractBalls(1); },
                                        200},
                      BeyondThePoolCase{"AddComesDownToMax", 400, [](PlayerBall& b) { b.AddBalls(5); }, 200},
                      BeyondThePoolCase{"SetAboveComesDownToMax", 400, [](PlayerBall& b) { b.SetBalls(260); }, 200},
                      // One member dies (it leaves the formation first, as a member does),
                      // and the count comes down to maxBalls with the extra members.
                      BeyondThePoolCase{"DeathComesDownToMax", 400,
                                        [](PlayerBall& b) {
                                          NewRadialGroupDisplayer* group = b.GroupDisplayer();
                                          group->DestroyObject(group->SpawnedObjects().back().Get(), false);
                                          b.RemoveBall();
                                        },
                                        200},
                      BeyondThePoolCase{"DeathWithinMax", 100,
                                        [](PlayerBall& b) {
                                          NewRadialGroupDisplayer* group = b.GroupDisplayer();
                                          group->DestroyObject(group->SpawnedObjects().back().Get(), false);
                                          b.RemoveBall();
                                        },
                                        102}),
    [](const auto& info) { return std::string(info.param.name); });

// A pool smaller than maxBalls (an editor mistake) still never counts members
// it cannot show: the start and every later change stop at the pool.
TEST_F(PlayerBallTest, APoolSmallerThanMaxBallsCapsTheCount) {
  content::PlayerTemplateSettings settings;
  settings.maxBalls = 20;
  settings.poolSize = 20;
  content::RegisterPlayerContent(settings);
  ball = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
  ball->maxBalls = 500;
  ball->Init(Vector3::zero(), {30.0f, 1.0f, 100.0f}, BallParameters(1000));
  ASSERT_EQ(ball->GroupDisplayer()->MemberCapacity(), 20);
  EXPECT_EQ(ball->BallsAmmount(), 20);
  ball->SubstractBalls(5);
  ball->AddBalls(1000);
  EXPECT_EQ(ball->BallsAmmount(), 20);
  EXPECT_EQ(Members(), 20);
  ball->SetBalls(400);
  EXPECT_EQ(ball->BallsAmmount(), 20);
  EXPECT_EQ(Members(), 20);
}

// ---- drag and the side clamp ----------------------------------------------------

TEST_F(PlayerBallTest, DragMovesTheRigAndHoldingStillStops) {
  MakeInputManager();
  MakeBall(0);
  ball->StartMove();
  input.Press({100, 100});
  Frame();
  input.MoveTo({120, 100});
  Frame();
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 20.0f * 10.0f / 60.0f, 1e-4f);
  Frame();  // finger held still: delta 0
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 3.3333f, 1e-3f);
  // The ball itself ran 3 frames toward -x and counts it.
  EXPECT_NEAR(ball->transform()->position().x, -10.0f * 3.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(ball->DistanceFromStart(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(ball->transform()->position().z, 0.0f);
}

TEST_F(PlayerBallTest, DragIsIgnoredWhileInputIsOffButReleaseClears) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(0);
  ball->StartMove();
  inputManager->OnMouseHold.Raise({5, 0});
  EXPECT_EQ(ball->LeftRightMoveVector().x, 5.0f);
  ball->SetInputEnabled(false);
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
  inputManager->OnMouseHold.Raise({7, 0});
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
  ball->SetInputEnabled(true);
  inputManager->OnMouseHold.Raise({7, 0});
  ball->SetIsGameEnabled(false);  // stands: the vector is kept, nothing moves
  Frame();
  EXPECT_EQ(ball->LeftRightRig()->localPosition().z, 0.0f);
  EXPECT_EQ(ball->LeftRightMoveVector().x, 7.0f);
  inputManager->OnMouseRelease.Raise();
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
}

// Two frozen members 4 apart make a crowd 4.5 wide on a road 2 wide: the lower
// bound (1.25) wins whenever the target is below it, else the upper (-1.25).
TEST_F(PlayerBallTest, ClampOfACrowdWiderThanTheRoad) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(2, 200, 2.0f);
  ball->StartMove();
  // Held wider than the road by hand: the formation's own road bound would
  // put them back on it, so it is off here.
  ball->GroupDisplayer()->roadHalfWidth = 0.0f;
  auto& spawned = ball->GroupDisplayer()->SpawnedObjects();
  spawned[0]->Freez();
  spawned[1]->Freez();
  spawned[0]->transform()->SetLocalPosition({0, 0, -2});
  spawned[1]->transform()->SetLocalPosition({0, 0, 2});
  ball->GroupDisplayer()->RecalculateBounds();
  ASSERT_NEAR(ball->GroupDisplayer()->CurrentGroupBounds().GetLeftSizeRelativeTo({0, 0, 1}), 2.25f, 1e-4f);

  struct Case {
    float drag;  // pixels this frame; the rig starts at 0
    float expected;
  };
  for (Case c : {Case{-60.0f, 1.25f}, Case{0.0f, 1.25f}, Case{6.0f, 1.25f}, Case{60.0f, -1.25f}}) {
    ball->LeftRightRig()->SetLocalPosition({0, 0, 0});
    inputManager->OnMouseHold.Raise({c.drag, 0});
    Frame();
    EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, c.expected, 1e-4f) << "drag " << c.drag;
  }
  // Held there, it still means the side it is pushed to: a gate row takes
  // the gate on that side (BarriersGroup).
  for (float drag : {-60.0f, 60.0f}) {
    for (int i = 0; i < 5; ++i) {
      inputManager->OnMouseHold.Raise({drag, 0});
      Frame();
    }
    const float aim = sw::Vector3::Dot(ball->AimPoint() - ball->LeftRightRig()->position(), ball->SideAxis());
    EXPECT_GT(aim * drag, 0.0f) << "drag " << drag << ": aim " << aim;
    EXPECT_LE(std::fabs(aim), ball->MaxZDeviation() * 0.5f + 1e-4f) << "within a quarter of the road";
  }
}

// However a member was moved (a boid, a push, a hand), by the end of the
// frame it stands on the road: its body inside the road's half width around
// the ball's middle line, wherever the rig has the crowd.
TEST_F(PlayerBallTest, MembersPushedOffTheRoadAreBackOnItsEdgeByTheEndOfTheFrame) {
  MakeBall(3, 200, 10.0f);
  ball->StartMove();
  ball->LeftRightRig()->SetLocalPosition({0, 0, 3});
  auto& spawned = ball->GroupDisplayer()->SpawnedObjects();
  ASSERT_EQ(spawned.size(), 3u);
  for (auto& member : spawned) member->Freez();
  const float radius = spawned[0]->CurrentCollider()->bounds().extents.z;
  ASSERT_GT(radius, 0.0f);
  spawned[0]->transform()->SetLocalPosition({0, 0, 9});    // 12 m right of the middle
  spawned[1]->transform()->SetLocalPosition({1, 0, -17});  // 14 m left
  spawned[2]->transform()->SetLocalPosition({0, 0, 1});    // 4 m right: on the road
  Frame();
  auto side = [&](int i) { return ball->transform()->InverseTransformPoint(spawned[i]->transform()->position()).z; };
  EXPECT_NEAR(side(0), 5.0f - radius, 1e-4f);
  EXPECT_NEAR(side(1), -(5.0f - radius), 1e-4f);
  EXPECT_NEAR(side(2), 4.0f, 1e-4f) << "a member on the road stays where it is";
  EXPECT_NEAR(spawned[1]->transform()->localPosition().x, 1.0f, 1e-4f) << "only the side is corrected";
}

TEST_F(PlayerBallTest, ClampKeepsANarrowCrowdOnTheRoad) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(0, 200, 10.0f);
  ball->StartMove();
  inputManager->OnMouseHold.Raise({6000, 0});
  Frame();
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 5.0f, 1e-4f);
  inputManager->OnMouseHold.Raise({-6000, 0});
  Frame();
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, -5.0f, 1e-4f);
}

// The same drag, measured as a share of the screen's width, steers the crowd
// the same distance whatever the frame rate and the window: a tenth of the
// screen is 18 units at leftRightSpeed 10 (1080 px × 10 / 60 fps per width).
struct DragCase {
  const char* name;
  int screenWidth;
  double fps;
  int frames;  // the drag is spread evenly over these frames
  float timeScale;
  float expectedUnits;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class PlayerBallDragTest : public PlayerBallTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PlayerBallDragTest, ATenthOfTheScreenSteersAlike) {
  const DragCase& c = GetParam();
  sw::Screen::SetSize(c.screenWidth, c.screenWidth * 16 / 9);
  sw::Time::SetTimeScale(c.timeScale);
  MakeInputManager();
  MakeBall(0);
  ball->StartMove();
  const float drag = c.screenWidth / 10.0f;
  input.Press({100, 100});
  Frame(1.0 / c.fps);
  for (int i = 1; i <= c.frames; ++i) {
    input.MoveTo({100 + drag * i / c.frames, 100});
    Frame(1.0 / c.fps);
  }
  Frame(1.0 / c.fps);  // held still: no further drift
  Frame(1.0 / c.fps);
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, c.expectedUnits, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FramesAndWindows, PlayerBallDragTest,
                         ::testing::Values(DragCase{"Reference60", 1080, 60, 6, 1.0f, 18.0f},
                                           DragCase{"Reference30", 1080, 30, 3, 1.0f, 18.0f},
                                           DragCase{"Reference144", 1080, 144, 14, 1.0f, 18.0f},
                                           DragCase{"OneFrame", 1080, 60, 1, 1.0f, 18.0f},
                                           DragCase{"SmallWindow60", 540, 60, 6, 1.0f, 18.0f},
                                           DragCase{"SmallWindow30", 540, 30, 3, 1.0f, 18.0f},
                                           DragCase{"LargeWindow", 2160, 60, 6, 1.0f, 18.0f},
                                           DragCase{"HalfTime", 1080, 60, 6, 0.5f, 9.0f},
                                           DragCase{"Paused", 1080, 60, 6, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- scripted moves --------------------------------------------------------------

TEST_F(PlayerBallTest, TimedSideMoveArrivesWhenLevelWithTheTarget) {
  MakeBall(0);
  ball->StartMove();
  int calls = 0;
  std::optional<Vector3> ballAtCallback;
  std::optional<float> rigAtCallback;
  const Vector3 target{-20.0f, 0.0f, 3.0f};  // 20 ahead at speed 10: 2 s
  ball->MoveToDestinationZ(
      target,
      [&] {
        ++calls;
        ballAtCallback = ball->transform()->position();
        rigAtCallback = ball->LeftRightRig()->localPosition().z;
      },
      sw::Quaternion::identity());
  StepSeconds(1.0, 0.02);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 1.5f, 0.05f);
  StepSeconds(1.1, 0.02);
  ASSERT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(*rigAtCallback, 3.0f);
  EXPECT_NEAR(ballAtCallback->x, -20.0f, 10.0f * 0.02f + 1e-3f);
}

TEST_F(PlayerBallTest, SideMoveLevelWithTheObjectSnapsAndCallsBackAtOnce) {
  MakeBall(0);
  bool called = false;
  ball->MoveToDestinationZ(
      {0.0f, 0.0f, -2.5f}, [&] { called = true; }, sw::Quaternion::identity());
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, -2.5f);
  // A missing callback is fine.
  ball->MoveToDestinationZ({0.0f, 0.0f, 1.0f}, nullptr, sw::Quaternion::identity());
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, 1.0f);
}

// A ball that does not run would never reach the target: the move snaps
// there and calls back at once, in the call itself.
TEST_F(PlayerBallTest, SideMoveOfAStandingBallSnapsAndCallsBackAtOnce) {
  for (float speed : {0.0f, -5.0f}) {
    MakeBall(0);
    ball->StartMove();
    ball->SetSpeed(speed);
    int calls = 0;
    ball->MoveToDestinationZ(
        {-20.0f, 0.0f, 3.0f}, [&] { ++calls; }, sw::Quaternion::identity());
    EXPECT_EQ(calls, 1) << "speed " << speed;
    EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, 3.0f) << "speed " << speed;
    StepSeconds(0.5, 0.02);
    EXPECT_EQ(calls, 1) << "called back once only; speed " << speed;
  }
}

// With no arc to run (radius 0) or no speed to run it at, a quarter turn is
// made and finished at once: the ball faces the new way, input and the
// previous speed come back.
TEST_F(PlayerBallTest, TurnWithoutRadiusOrSpeedFinishesAtOnce) {
  struct Case {
    float pivotZ;  // the ball stands at z 0: radius = |pivotZ|
    float rotationSpeed;
  };
  const sw::Quaternion turn = sw::Quaternion::Euler(0, 90, 0);
  for (Case c : {Case{4.0f, 0.0f}, Case{0.0f, 20.0f}, Case{0.0f, 0.0f}}) {
    MakeBall(0);
    ball->StartMove();
    ball->DoRotationWithSpeed(turn, c.rotationSpeed, {0.0f, 0.0f, c.pivotZ});
    EXPECT_TRUE(ball->IsInputEnabled()) << c.pivotZ << " / " << c.rotationSpeed;
    EXPECT_EQ(ball->Speed(), 10.0f) << c.pivotZ << " / " << c.rotationSpeed;
    EXPECT_NEAR(std::fabs(sw::Quaternion::Dot(ball->transform()->rotation(), turn)), 1.0f, 1e-4f)
        << c.pivotZ << " / " << c.rotationSpeed;
    const Vector3 side = ball->SideAxis();
    const Vector3 pivot{0.0f, 0.0f, c.pivotZ};
    EXPECT_NEAR(std::fabs(Vector3::Dot(ball->transform()->position() - pivot, side)), std::fabs(c.pivotZ), 1e-3f);
  }
}

TEST_F(PlayerBallTest, SecondSideMoveReplacesTheFirst) {
  MakeBall(0);
  ball->StartMove();
  int first = 0, second = 0;
  ball->MoveToDestinationZ(
      {-10.0f, 0.0f, 3.0f}, [&] { ++first; }, sw::Quaternion::identity());
  PhysicsFrame();
  ball->MoveToDestinationZ(
      {-10.0f, 0.0f, -3.0f}, [&] { ++second; }, sw::Quaternion::identity());
  StepSeconds(2.0, 0.02);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(ball->LeftRightRig()->localPosition().z, -3.0f);
}

// A bend's turn is one piece: a side move or an action asked for while the
// ball runs up to the corner or swings round it (a big crowd's front reaches
// the next segment's triggers first) waits for the turn's end, so the turn
// is never cut short; outside a turn both start at once.
TEST_F(PlayerBallTest, WhatComesDuringABendsTurnWaitsForItsEnd) {
  MakeBall(0);
  ball->StartMove();
  const sw::Quaternion turn = sw::Quaternion::Euler(0, 90, 0);
  std::vector<std::string> order;
  ball->TurnAround({-10.0f, 0.0f, 0.0f}, turn, 20.0f, {-10.0f, 0.0f, 4.0f});  // 1 s to the corner
  EXPECT_TRUE(ball->IsTurning());
  StepSeconds(0.5, 0.02);  // halfway to the corner
  const Vector3 target{-40.0f, 0.0f, -1.0f};
  ball->MoveToDestinationZ(
      target, [&] { order.push_back("move"); }, sw::Quaternion::identity());
  float sideOfTarget = 0.0f;  // in the turned ball's frame
  ball->AfterTurn([&] {
    order.push_back("after");
    sideOfTarget = ball->transform()->InverseTransformPoint(target).z;
    EXPECT_FALSE(ball->IsTurning());
    EXPECT_NEAR(std::fabs(sw::Quaternion::Dot(ball->transform()->rotation(), turn)), 1.0f, 1e-4f)
        << "it runs after the swing";
  });
  EXPECT_TRUE(order.empty());
  float elapsed = 0.0f;
  while (ball->IsTurning() && elapsed < 3.0f) {
    PhysicsFrame();
    elapsed += 0.02f;
  }
  EXPECT_FALSE(ball->IsTurning());
  EXPECT_NEAR(elapsed, 0.5f + 4.0f * 1.5708f / 20.0f, 0.1f) << "the run to the corner and the swing, uncut";
  EXPECT_NEAR(std::fabs(sw::Quaternion::Dot(ball->transform()->rotation(), turn)), 1.0f, 1e-4f);
  EXPECT_EQ(order, std::vector<std::string>{"after"}) << "the move started at the turn's end and runs on";
  StepSeconds(4.0, 0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"after", "move"}));
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, sideOfTarget, 1e-3f) << "worked out from the turned ball";

  bool now = false;
  ball->AfterTurn([&] { now = true; });
  EXPECT_TRUE(now) << "no turn under way: at once";
}

TEST_F(PlayerBallTest, QuarterTurnLastsItsArcAndRestoresSpeedAndInput) {
  UserInputManager* inputManager = MakeInputManager();
  MakeBall(0);
  ball->StartMove();
  inputManager->OnMouseHold.Raise({30, 0});
  const Vector3 pivot{0.0f, 0.0f, 4.0f};
  const sw::Quaternion turn = sw::Quaternion::Euler(0, 90, 0);
  ball->DoRotationWithSpeed(turn, 20.0f, pivot);
  EXPECT_FALSE(ball->IsInputEnabled());
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
  EXPECT_EQ(ball->Speed(), 20.0f);

  float elapsed = 0.0f;
  while (!ball->IsInputEnabled() && elapsed < 1.0f) {
    inputManager->OnMouseHold.Raise({30, 0});  // ignored during the turn
    EXPECT_EQ(ball->Speed(), 20.0f);
    PhysicsFrame();
    elapsed += 0.02f;
  }
  // 4 × π/2 / 20 ≈ 0.314 s, counted in whole physics steps.
  EXPECT_GE(elapsed, 0.30f);
  EXPECT_LE(elapsed, 0.34f);
  EXPECT_EQ(ball->Speed(), 10.0f);
  EXPECT_TRUE(ball->IsInputEnabled());
  EXPECT_NEAR(std::fabs(sw::Quaternion::Dot(ball->transform()->rotation(), turn)), 1.0f, 1e-4f);
  // Along the new side axis the ball stands `radius` from the pivot.
  const Vector3 side = ball->SideAxis();
  const Vector3 p = ball->transform()->position();
  const float along = Vector3::Dot(p - pivot, side);
  EXPECT_NEAR(std::fabs(along), 4.0f, 1e-3f);
}

// ---- control ---------------------------------------------------------------------

TEST_F(PlayerBallTest, StartAndStopMoveDriveTheMembers) {
  MakeBall(3);
  ball->StartMove();
  EXPECT_TRUE(ball->IsGameEnabled());
  for (auto& m : ball->GroupDisplayer()->SpawnedObjects()) {
    EXPECT_TRUE(m->IsMove());
    EXPECT_TRUE(m->CanMoveToCenter());
  }
  ball->StopMove();
  EXPECT_FALSE(ball->IsGameEnabled());
  EXPECT_FALSE(ball->IsAlive());
  for (auto& m : ball->GroupDisplayer()->SpawnedObjects()) {
    EXPECT_FALSE(m->IsMove());
    EXPECT_FALSE(m->CanMoveToCenter());
  }
  const Vector3 before = ball->transform()->position();
  Frame();
  EXPECT_EQ(ball->transform()->position(), before);
}

// Under god mode a kill changes nothing: the level does not fail, nothing
// vibrates, the ball lives. Without it the level fails with "fail", the ball
// dies and the phone buzzes for the death amplitude.
TEST_F(PlayerBallTest, KillUnderGodModeChangesNothing) {
  auto* flow = sw::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
  auto* haptics = sw::GameObject::Create("HapticsManager")->AddComponent<HapticsManager>();
  std::vector<std::string> failures;
  auto failed = flow->OnLvlFailDetail.Subscribe([&](std::string source) { failures.push_back(source); });
  sw::RecordingOsBridge bridge;
  sw::ScopedOsBridge scope(&bridge);
  MakeBall(3);
  ball->StartMove();

  ball->Setd_IsGodMode(true);
  ball->OnKill();
  EXPECT_TRUE(ball->IsAlive());
  EXPECT_TRUE(ball->IsGameEnabled());
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(bridge.Names("CallMethod").empty()) << "no vibration";
  EXPECT_EQ(ball->BallsAmmount(), 3);

  ball->Setd_IsGodMode(false);
  ball->OnKill();
  EXPECT_FALSE(ball->IsAlive());
  EXPECT_EQ(failures, std::vector<std::string>{"fail"});
  ASSERT_EQ(bridge.Names("CallMethod"), (std::vector<std::string>{"getSystemService", "vibrate"}));
  EXPECT_EQ(std::get<int64_t>(bridge.calls().back().args.at(0)), haptics->DeathAmplitude());
}

TEST_F(PlayerBallTest, BarrierLockLastsItsDelay) {
  MakeBall(0);
  ball->LockBarriersCollide();
  EXPECT_FALSE(ball->CanBarrierCollide());
  StepSeconds(0.05);
  EXPECT_FALSE(ball->CanBarrierCollide());
  StepSeconds(0.1);
  EXPECT_TRUE(ball->CanBarrierCollide());
}

}  // namespace
}  // namespace crowd_test
