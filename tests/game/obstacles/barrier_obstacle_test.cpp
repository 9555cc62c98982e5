// Arithmetic gates: the label, the count rule, and gates on a road in front
// of a running crowd (the contact, the row that lets one gate act, the lock,
// the destroy delay).
#include "game/obstacles/barrier_obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_label.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/zombie_group_object.h"
#include "game/obstacles/barriers_group.h"
#include "game/obstacles/obstacles_content.h"
#include "tests/support/engine_fixture.h"

namespace {

using Op = BarrierObstacle::Operation;

TEST(BarrierObstacleRules, LabelsShowTheSignThenTheValue) {
  EXPECT_EQ(BarrierObstacle::LabelFor(Op::ADD, 10), "+10");
  EXPECT_EQ(BarrierObstacle::LabelFor(Op::SUBSTRACT, 5), "-5");
  EXPECT_EQ(BarrierObstacle::LabelFor(Op::MULTIPLE, 2), "x2");
  EXPECT_EQ(BarrierObstacle::LabelFor(Op::DIVIDE, 3),
            "\xC3\xB7"
            "3");
  EXPECT_EQ(BarrierObstacle::LabelFor(Op::DIVIDE, -2), "\xC3\xB7-2");
  EXPECT_EQ(BarrierObstacle::LabelFor(static_cast<Op>(7), 4), "4");
}

// One row of the count rule: the crowd before the gate, the gate, and the result before the ball
// applies its own limits.
struct CountCase {
  const char* name;
  int count;
  Op operation;
  int value;
  int expected;
};

class BarrierCountTest : public ::testing::TestWithParam<CountCase> {};

// TargetCount takes the operation and value first and the count last, unlike the order of the
// fields in CountCase. Swapped ints would still compile.
TEST_P(BarrierCountTest, TargetCount) {
  const CountCase& c = GetParam();
  EXPECT_EQ(BarrierObstacle::TargetCount(c.operation, c.value, c.count), c.expected);
}

// Division truncates toward zero, so 7 / 2 gives 3 and 7 / -2 gives -3, and a zero divisor gives
// 0. Subtraction stops at 0. Results too big for an int stick at INT_MAX: 5 - INT_MIN would be
// 2147483653. An unknown operation leaves the count alone. The lambda turns each row's name into
// the test name, so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Gates, BarrierCountTest,
    ::testing::Values(CountCase{"SevenDividedByTwo", 7, Op::DIVIDE, 2, 3},
                      CountCase{"SevenDividedByMinusTwo", 7, Op::DIVIDE, -2, -3},  // the ball clamps to 0
                      CountCase{"DivideByZero", 7, Op::DIVIDE, 0, 0},
                      CountCase{"ThreeTimesFive", 3, Op::MULTIPLE, 5, 15},
                      CountCase{"ThreeMinusFive", 3, Op::SUBSTRACT, 5, 0},
                      CountCase{"AddPastTheTop", 195, Op::ADD, 10, 205},  // the ball clamps to maxBalls
                      CountCase{"MultiplyPastIntMax", 200, Op::MULTIPLE, INT_MAX, INT_MAX},
                      CountCase{"SubtractIntMin", 5, Op::SUBSTRACT, INT_MIN, INT_MAX},
                      CountCase{"UnknownOperation", 9, static_cast<Op>(7), 3, 9}),
    [](const auto& info) { return info.param.name; });

// A crowd running down the -x axis into gates placed across its path.
class GateRunTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterPlayerContent();
  }
  void TearDown() override {
    EngineTest::TearDown();
    sw::Templates::Clear();
  }

  PlayerBall* MakeRunningPlayer(int count) {
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = count;
    settings.maxBalls = 200;  // a small cap keeps the clamp case cheap
    settings.poolSize = 250;
    settings.boundZOffset = 0.0f;
    content::RegisterPlayerContent(settings);
    PlayerBall* ball = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
    ball->Init(sw::Vector3::zero(), {30.0f, 1.0f, 10.0f}, BallParameters(0));
    for (int i = 0; i < 30; ++i) Step();  // the crowd gathers
    ball->StartMove();
    return ball;
  }
  static void Step() { sw::Engine::Get().Tick(0.02); }
  /// Runs until the crowd is past x (the crowd runs toward -x).
  static void RunPast(PlayerBall* ball, float x) {
    for (int i = 0; i < 400 && ball->transform()->position().x > x; ++i) Step();
  }
  static sw::GameObject* PlaceRow(const std::vector<content::GateData>& gates, float x) {
    sw::GameObject* row = content::BuildGateRow(nullptr, gates, 10.0f);
    row->transform()->SetPosition({x, 0.0f, 0.0f});
    return row;
  }
  static sw::GameObject* PlaceGate(const content::GateData& data, float x, float z = 0.0f) {
    sw::GameObject* gate = content::BuildGate(nullptr, data);
    gate->transform()->SetPosition({x, 0.0f, z});
    return gate;
  }
};

TEST_F(GateRunTest, AGateChangesTheCountAndTheCrowdFollows) {
  struct Case {
    int count;
    content::GateData gate;
    int expected;
  };
  const Case cases[] = {{3, {Op::MULTIPLE, 5, 10.0f}, 15},
                        {195, {Op::ADD, 10, 10.0f}, 200},
                        {7, {Op::DIVIDE, 2, 10.0f}, 3},
                        {10, {Op::SUBSTRACT, 4, 10.0f}, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(BarrierObstacle::LabelFor(c.gate.operation, c.gate.value));
    PlayerBall* ball = MakeRunningPlayer(c.count);
    sw::Ref<sw::GameObject> gate = PlaceGate(c.gate, -10.0f);
    Step();
    EXPECT_EQ(gate->GetComponentInChildren<sw::TextLabel>()->text,
              BarrierObstacle::LabelFor(c.gate.operation, c.gate.value));
    RunPast(ball, -14.0f);
    EXPECT_EQ(ball->BallsAmmount(), c.expected);
    EXPECT_EQ(static_cast<int>(ball->GroupDisplayer()->SpawnedObjects().size()), c.expected);
    // A gate that shrank the crowd is what took those members.
    const auto lost = ball->Losses().find("gate");
    EXPECT_EQ(lost == ball->Losses().end() ? 0 : lost->second, std::max(c.count - c.expected, 0));
    EXPECT_FALSE(gate) << "the gate breaks when it acts";
    sw::Destroy(ball->gameObject());
    Step();
  }
}

TEST_F(GateRunTest, ARowLetsTheFirstGateTouchedActAndDisablesTheOthers) {
  // Thirty members straddle both gates of the row in the same physics step.
  PlayerBall* ball = MakeRunningPlayer(30);
  sw::GameObject* row = PlaceRow({{Op::ADD, 10}, {Op::MULTIPLE, 2}}, -10.0f);
  std::vector<BarrierObstacle*> gates;
  row->GetComponentsInChildren(gates);
  ASSERT_EQ(gates.size(), 2u);
  ASSERT_EQ(row->GetComponent<BarriersGroup>()->GroupBarriers().size(), 2u);
  RunPast(ball, -14.0f);
  const int count = ball->BallsAmmount();
  // Which gate is touched first isn't fixed, so both single results are accepted: 30 + 10 = 40 or
  // 30 x 2 = 60. If both gates acted, the count would be 80 or 70.
  EXPECT_TRUE(count == 40 || count == 60) << count;
  int left = 0;
  std::vector<BarrierObstacle*> remaining;
  // Collected afresh, because one pointer in the earlier list belongs to the gate that broke.
  row->GetComponentsInChildren(remaining);
  for (BarrierObstacle* gate : remaining) {
    ++left;
    EXPECT_FALSE(gate->IsInteractable());
  }
  EXPECT_EQ(left, 1) << "one gate broke, the other stays on the road, disabled";
}

TEST_F(GateRunTest, AWideCrowdTakesTheGateAcrossFromItsCentreWhicheverGateAMemberTouchesFirst) {
  // 150 members run about 7 m wide: the row's two 5 m gates lie at z = -5
  // (÷2) and z = 0 (+10), the crowd's centre runs at z = 0.
  PlayerBall* ball = MakeRunningPlayer(150);
  sw::GameObject* row = PlaceRow({{Op::DIVIDE, 2}, {Op::ADD, 10}}, -10.0f);
  row->transform()->SetPosition({-10.0f, 0.0f, -2.5f});
  std::vector<BarrierObstacle*> gates;
  row->GetComponentsInChildren(gates);
  ASSERT_EQ(gates.size(), 2u);
  sw::Ref<BarrierObstacle> divide = gates[0]->TypeOfOperation() == Op::DIVIDE ? gates[0] : gates[1];
  // A member at the crowd's edge reaches the ÷2 first.
  ZombieGroupObject* edge = nullptr;
  for (auto& ref : ball->GroupDisplayer()->SpawnedObjects())
    if (auto* m = dynamic_cast<ZombieGroupObject*>(ref.Get());
        m && (!edge || m->transform()->position().z < edge->transform()->position().z))
      edge = m;
  ASSERT_NE(edge, nullptr);
  sw::ComponentHooks::TriggerEnter(*divide.Get(), edge->CurrentCollider());
  EXPECT_EQ(ball->BallsAmmount(), 160) << "the +10 the crowd runs into acts";
  EXPECT_TRUE(divide) << "the ÷2 stays on the road, disabled";
  EXPECT_FALSE(divide->IsInteractable());
  RunPast(ball, -14.0f);
  EXPECT_EQ(ball->BallsAmmount(), 160) << "the rest of the row does nothing";
}

TEST_F(GateRunTest, ASecondGateWithinTheLockDoesNothingAndStays) {
  // One member, so that nobody else reaches the second gate after the lock.
  PlayerBall* ball = MakeRunningPlayer(1);
  // Multiplying by 1 uses up the contact and starts the lock without changing the count, so a
  // final count of 1 proves that the second gate's +100 was not applied.
  sw::Ref<sw::GameObject> first = PlaceGate({Op::MULTIPLE, 1, 10.0f}, -10.0f);
  // 0.5 m further: reached well within the 0.1 s lock at 10 m/s.
  sw::Ref<sw::GameObject> second = PlaceGate({Op::ADD, 100, 10.0f}, -10.5f);
  RunPast(ball, -13.0f);
  EXPECT_FALSE(first);
  EXPECT_EQ(ball->BallsAmmount(), 1);
  EXPECT_TRUE(second) << "a locked-out gate stays";
}

TEST_F(GateRunTest, ADestroyDelayKeepsTheGateVisibleAndInert) {
  PlayerBall* ball = MakeRunningPlayer(10);
  // The last value is the destroy delay of 0.5 s. The raw obstacle pointer taken from the gate may
  // be used only while that delay runs.
  sw::Ref<sw::GameObject> gate = PlaceGate({Op::ADD, 5, 10.0f, 3.4f, 0.5f}, -10.0f);
  BarrierObstacle* obstacle = gate->GetComponent<BarrierObstacle>();
  // Stops on the very step in which the count changes, so the delay is measured from the contact.
  for (int i = 0; i < 400 && ball->BallsAmmount() == 10; ++i) Step();  // up to the contact
  ASSERT_EQ(ball->BallsAmmount(), 15);
  EXPECT_FALSE(obstacle->IsInteractable());
  for (int i = 0; i < 20; ++i) Step();  // 0.4 s: still there, and the rest of the crowd changes nothing
  EXPECT_TRUE(gate);
  EXPECT_EQ(ball->BallsAmmount(), 15);
  // Ten more steps bring the total to 0.6 s, past the 0.5 s delay.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_FALSE(gate);
}

TEST_F(GateRunTest, OnlyCrowdMembersTriggerAGate) {
  sw::Ref<sw::GameObject> gate = PlaceGate({Op::ADD, 5, 10.0f}, 0.0f);
  int contacts = 0;
  sw::ScopedConnection seen =
      gate->GetComponent<BarrierObstacle>()->OnZombieEnter().Subscribe([&](ZombieGroupObject*) { ++contacts; });
  // A plain body walking through the gate is not a crowd member.
  sw::GameObject* walker = sw::GameObject::Create("Walker");
  auto* capsule = walker->AddComponent<sw::CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(1.0f);
  capsule->SetCenter({0, 0.5f, 0});
  walker->AddComponent<sw::Rigidbody>()->SetIsKinematic(true);
  // The walker goes from x = 1.0 to -0.9 in steps of 0.1, right through the gate at 0. The steps
  // are smaller than its 0.3 radius, so it can't jump over the gate.
  for (int i = 0; i < 20; ++i) {
    walker->transform()->SetPosition({1.0f - i * 0.1f, 0.0f, 0.0f});
    Step();
  }
  EXPECT_EQ(contacts, 0);
  EXPECT_TRUE(gate);
}

}  // namespace
