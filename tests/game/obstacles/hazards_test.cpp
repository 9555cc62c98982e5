// Hazards and pickups: members dying on spikes and in holes, coins paying
// once into the wallet, bolts adding units, the sliding barrier's travel and
// turns, the button working what it drives, the random start direction, the
// trigger-timed animation and the end-of-road handover.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/zombie_group_object.h"
#include "game/levelflow/gameplay_events.h"
#include "game/obstacles/bolt_pickup.h"
#include "game/obstacles/button_obstacle.h"
#include "game/obstacles/coin_pickup.h"
#include "game/obstacles/end_road_trigger.h"
#include "game/obstacles/hazards_content.h"
#include "game/obstacles/left_right_object_animation.h"
#include "game/obstacles/moving_barrier_obstacle.h"
#include "game/obstacles/random_direction.h"
#include "game/obstacles/road_hole_obstacle.h"
#include "game/obstacles/spikes_obstacle.h"
#include "game/obstacles/trigger_based_object_animation.h"
#include "game/progress/wallet_owner.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_content.h"
#include "game/road/road_manager.h"
#include "game/road/road_segment.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs the hazards, pickups, sliding bars, timed animations and the end trigger in a live scene,
// with time advanced by explicit ticks. WalletHolder gives that scene the wallet that coins pay
// into. Contacts come about in two ways: some tests place an object far from the crowd and send
// chosen contacts through Touch, others let the crowd run into it. Results are then read from the
// crowd's count, its shown members, the wallet and the events raised.
class WalletHolder : public sw::Component, public IWalletOwner {
 public:
  PlayerWallet& Wallet() override { return wallet_; }

 private:
  PlayerWallet wallet_;
};

// Shared scene for these tests: a wallet owner, the gameplay events and the registered templates
// exist before a test body starts. The helpers build a crowd, send contacts and advance time.
class HazardsTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterPlayerContent();
    content::RegisterHazardsContent();
    owner = sw::GameObject::Create("PlayerManager")->AddComponent<WalletHolder>();
    events = sw::GameObject::Create("GameplayEvents")->AddComponent<GameplayEvents>();
  }
  // The templates are cleared after the engine is torn down, so the next test registers its own
  // set, including player settings changed by MakePlayer.
  void TearDown() override {
    EngineTest::TearDown();
    sw::Templates::Clear();
  }

  // Registers the player template again with the wanted count and maximum, because the spawn that
  // follows builds from the registered settings. The crowd then gets 30 ticks, 0.6 s, to form
  // before the test sees it.
  PlayerBall* MakePlayer(int count, int maxBalls = 200) {
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = count;
    settings.maxBalls = maxBalls;
    settings.boundZOffset = 0.0f;
    content::RegisterPlayerContent(settings);
    PlayerBall* ball = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
    ball->Init(sw::Vector3::zero(), {30.0f, 1.0f, 10.0f}, BallParameters(0));
    for (int i = 0; i < 30; ++i) Step();  // the crowd gathers
    return ball;
  }
  // Returns a copy, so a caller can loop over it while contacts kill members and shrink the
  // displayer's own list. The pointers are plain ones: use them within the step they were taken
  // in. Empty references and other object types are left out by the cast.
  static std::vector<ZombieGroupObject*> Members(PlayerBall* ball) {
    std::vector<ZombieGroupObject*> out;
    for (auto& ref : ball->GroupDisplayer()->SpawnedObjects())
      if (auto* m = dynamic_cast<ZombieGroupObject*>(ref.Get())) out.push_back(m);
    return out;
  }
  // Size of the displayer's list, compared in the tests with BallsAmmount to show that the visible
  // crowd and the counted crowd agree.
  static int Shown(PlayerBall* ball) { return static_cast<int>(ball->GroupDisplayer()->SpawnedObjects().size()); }
  /// What the physics does when a member's body enters the object's volume.
  static void Touch(sw::Component* trigger, ZombieGroupObject* member) {
    // Calls the trigger's enter hook directly, so no overlap and no tick is needed, and several
    // contacts can fall within one step.
    sw::ComponentHooks::TriggerEnter(*trigger, member->CurrentCollider());
  }
  static void Step(double dt = 0.02) { sw::Engine::Get().Tick(dt); }
  static void Steps(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) Step(dt);
  }
  // The crowd runs toward negative x. The limit of 600 ticks, 12 s, ends the loop if the crowd
  // dies or stops early; the function then returns without failing, so the caller's expectations
  // must notice.
  static void RunPast(PlayerBall* ball, float x) {
    for (int i = 0; i < 600 && ball->transform()->position().x > x; ++i) Step();
  }
  // Puts the object at road height and hands it back, so that building and placing fit in one
  // expression.
  static sw::GameObject* Place(sw::GameObject* go, float x, float z = 0.0f) {
    go->transform()->SetPosition({x, 0.0f, z});
    return go;
  }

  WalletHolder* owner = nullptr;
  GameplayEvents* events = nullptr;
};

// Guards the segment table against the templates: the units listed for a segment must equal what
// RoadUnitsOf reports for the template of that name.
TEST_F(HazardsTest, EverySegmentIsRegisteredWithTheRoadUnitsItCosts) {
  ASSERT_FALSE(content::HazardSegments().empty());
  for (const content::HazardSegmentInfo& info : content::HazardSegments()) {
    SCOPED_TRACE(info.name);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(info.name.rfind("Segment_", 0), 0u);
    EXPECT_EQ(RoadSegment::RoadUnitsOf(sw::Template{info.name}), info.roadUnits);
  }
}

// ---- deadly objects ----------------------------------------------------------

TEST_F(HazardsTest, FourMembersOnSpikesDieOnceEachAndTheSpikesStay) {
  for (bool hole : {false, true}) {
    SCOPED_TRACE(hole ? "hole" : "spikes");
    PlayerBall* ball = MakePlayer(10);
    std::vector<int> counts;
    // Records the count after each change, so the order and size of the steps can be checked and
    // not just the final number.
    sw::ScopedConnection seen = ball->OnBallsAmmountChanged.Subscribe([&](int n) { counts.push_back(n); });
    // Away from the crowd: only the contacts sent here count.
    sw::Ref<sw::GameObject> hazard =
        Place(hole ? content::BuildRoadHole(nullptr) : content::BuildSpikes(nullptr), 50.0f);
    // The two branches have different pointer types; casting one to Component gives the
    // conditional a common type.
    sw::Component* trigger = hole ? static_cast<sw::Component*>(hazard->GetComponent<RoadHoleObstacle>())
                                  : hazard->GetComponent<SpikesObstacle>();
    ASSERT_NE(trigger, nullptr);
    // Taken before the first contact, so that members[0] can still be addressed after its death
    // has removed it from the crowd.
    const std::vector<ZombieGroupObject*> members = Members(ball);
    for (int i = 0; i < 4; ++i) Touch(trigger, members[i]);
    Touch(trigger, members[0]);  // a dead member touching again, in the same step
    Step();
    EXPECT_EQ(ball->BallsAmmount(), 6);
    EXPECT_EQ(Shown(ball), 6);
    // Four kills give four separate notices, 10 down to 6. Had the repeated contact counted, a 5
    // would follow.
    EXPECT_EQ(counts, (std::vector<int>{9, 8, 7, 6}));
    EXPECT_TRUE(hazard);
    EXPECT_TRUE(static_cast<PlayerTrigger*>(trigger)->IsInteractable());
    // Removes this crowd before the second pass builds another one.
    sw::Destroy(ball->gameObject());
    Step();
  }
}

// The second contact comes from a different hazard and before any tick, so a hazard remembering
// whom it touched would not be enough: the member's own death has to block it. Five members become
// four, not three.
TEST_F(HazardsTest, AMemberTouchingSpikesAndAHoleInOneStepDiesOnce) {
  PlayerBall* ball = MakePlayer(5);
  sw::GameObject* spikes = Place(content::BuildSpikes(nullptr), 50.0f);
  sw::GameObject* hole = Place(content::BuildRoadHole(nullptr), 60.0f);
  ZombieGroupObject* member = Members(ball)[2];
  Touch(spikes->GetComponent<SpikesObstacle>(), member);
  Touch(hole->GetComponent<RoadHoleObstacle>(), member);
  EXPECT_EQ(ball->BallsAmmount(), 4);
  EXPECT_EQ(Shown(ball), 4);
}

TEST_F(HazardsTest, ACrowdRunningPastHazardsOnOneSideLosesOnlyWhoTouchedThem) {
  struct Case {
    const char* name;  // also what the crowd counts the deaths under
    sw::GameObject* (*build)();
  };
  // Captureless lambdas convert to the plain function pointer in Case, which lets builders with
  // different parameters share one table.
  const Case cases[] = {{"spikes", [] { return content::BuildSpikes(nullptr, 3.0f, 5.0f); }},
                        {"hole", [] { return content::BuildRoadHole(nullptr, 3.0f, 5.0f); }},
                        {"moving_barrier", [] {
                           // A bar standing still at the crowd's left side.
                           sw::GameObject* go = content::BuildMovingBarrier(nullptr, 0.0f, 3.0f, 0.0f);
                           return go;
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerBall* ball = MakePlayer(30);
    int deaths = 0;
    // The offset of 2.6 across the road leaves part of the crowd a free way past, which the two
    // bounds on deaths below rely on.
    sw::Ref<sw::GameObject> hazard = Place(c.build(), -10.0f, 2.6f);  // covers z > ~0.1
    std::vector<PlayerTrigger*> triggers;
    hazard->GetComponentsInChildren(triggers);
    // With exactly one trigger, subscribing to it catches the contacts of the whole hazard.
    ASSERT_EQ(triggers.size(), 1u);
    // Deaths are counted from the hazard's event and later compared with the crowd's own figures,
    // so a contact without a kill, or a kill without a contact, shows up.
    sw::ScopedConnection seen = triggers[0]->OnZombieEnter().Subscribe([&](ZombieGroupObject*) { ++deaths; });
    ball->StartMove();
    // Runs the ball 6 units beyond the hazard so that members trailing behind it can get past as
    // well.
    RunPast(ball, -16.0f);
    EXPECT_GT(deaths, 0);
    EXPECT_LT(deaths, 30) << "members away from the hazard run on";
    EXPECT_EQ(ball->BallsAmmount(), 30 - deaths) << "every accepted contact killed exactly one member";
    EXPECT_EQ(Shown(ball), 30 - deaths);
    // Every death is counted under the hazard that caused it, however far
    // from the crowd's centre it happened.
    EXPECT_EQ(ball->Losses(), (std::map<std::string, int>{{c.name, deaths}}));
    EXPECT_TRUE(hazard) << "hazards stay on the road";
    sw::Destroy(ball->gameObject());
    sw::Destroy(hazard.Get());
    Step();
  }
}

// ---- pickups -----------------------------------------------------------------

TEST_F(HazardsTest, ACoinTouchedBySeveralMembersInOneStepPaysOnceWithTheIncomeBoost) {
  PlayerBall* ball = MakePlayer(10);
  // A boost of 50 means half as much again: 10 coins pay 10 + 5 = 15.
  owner->Wallet().AddIncomeBoost(50);
  const int before = owner->Wallet().Coins();
  std::vector<std::pair<sw::Vector3, int>> notified;
  sw::ScopedConnection seen = events->OnCollectMoney.Subscribe([&](sw::Vector3 at, int n) {
    notified.push_back({at, n});
  });
  sw::Ref<sw::GameObject> coin = Place(content::BuildCoin(nullptr, 10), 50.0f, 1.0f);
  // Ten members touch the coin with no tick between them, so it must refuse further contacts
  // itself; its removal shows only after the next step.
  for (ZombieGroupObject* member : Members(ball)) Touch(coin->GetComponent<CoinPickup>(), member);
  EXPECT_EQ(owner->Wallet().Coins(), before + 15) << "10 coins and half as much again";
  ASSERT_EQ(notified.size(), 1u);
  // The event carries the coin's base value of 10, while the wallet received the boosted 15.
  EXPECT_EQ(notified[0].second, 10);
  EXPECT_FLOAT_EQ(notified[0].first.x, 50.0f);
  EXPECT_FLOAT_EQ(notified[0].first.z, 1.0f);
  EXPECT_EQ(ball->BallsAmmount(), 10) << "a coin costs no member";
  Step();
  EXPECT_FALSE(coin) << "the coin goes at once";
}

// Real running contacts, unlike the sent ones above. With no boost the six coins pay 1 each: a
// coin paying twice would push the total past 6, and a missed one would stay under the line
// object.
TEST_F(HazardsTest, ACrowdRunningThroughACoinLineCollectsEachCoinOnce) {
  PlayerBall* ball = MakePlayer(20);
  sw::GameObject* line = sw::GameObject::Create("Coins");
  content::PlaceCoinLine(line->transform(), {-5, 0, 0}, {-15, 0, 0}, 6);
  ball->StartMove();
  RunPast(ball, -20.0f);
  EXPECT_EQ(owner->Wallet().Coins(), 6);
  std::vector<CoinPickup*> left;
  line->GetComponentsInChildren(left);
  EXPECT_TRUE(left.empty());
}

TEST_F(HazardsTest, ABoltAddsUnitsPlaysItsDeathAndPunchesEvenAtTheMaximum) {
  // One start has room for the gain and the other is already at the maximum of 10, where the punch
  // and death must still play.
  for (int start : {5, 10}) {
    SCOPED_TRACE(start);
    PlayerBall* ball = MakePlayer(start, 10);
    sw::Ref<sw::GameObject> bolt = Place(content::BuildBolt(nullptr, 3), 50.0f);
    auto* pickup = bolt->GetComponent<BoltPickup>();
    const float scaleBefore = ball->transform()->localScale().x;
    const std::vector<ZombieGroupObject*> members = Members(ball);
    Touch(pickup, members[0]);
    Touch(pickup, members[1]);  // the same step: collected once
    // From 5 the result is 8 and from 10 it stays 10. If both contacts had counted, the first case
    // would give 10 instead of 8.
    EXPECT_EQ(ball->BallsAmmount(), std::min(start + 3, 10));
    Step(0.05);
    EXPECT_GT(ball->transform()->localScale().x, scaleBefore * 1.02f) << "the scale punch plays";
    EXPECT_TRUE(pickup->currentAnimator->IsInState("Death"));
    EXPECT_TRUE(bolt) << "visible while its death plays";
    // Another 0.3 s, enough for the death animation to end and the bolt to be removed.
    Steps(15);
    EXPECT_FALSE(bolt);
    // The added units must be displayed as well as counted.
    EXPECT_EQ(Shown(ball), ball->BallsAmmount());
    sw::Destroy(ball->gameObject());
    Step();
  }
}

// ---- the sliding barrier and the left-right animation -----------------------

class SlideTest : public HazardsTest {
 protected:
  /// A bar between waypoints at z = -2 and z = 2 (under `parent`'s frame) that
  /// starts at the left one heading right.
  MovingBarrierObstacle* MakeBar(sw::Transform* parent = nullptr, float speed = 4.0f) {
    sw::GameObject* root = content::BuildMovingBarrier(parent, 4.0f, 2.0f, speed);
    auto* bar = root->GetComponentInChildren<MovingBarrierObstacle>();
    // Both random choices are switched off before the first tick, since that tick would already
    // act on them. The start is set in local space, so it also holds under a moved or turned
    // parent.
    bar->randomFirstPosition = false;
    bar->randomDirection = false;
    bar->transform()->SetLocalPosition({0.0f, 0.0f, -2.0f});
    return bar;
  }
};

TEST_F(SlideTest, TheBarCrossesInOneSecondAndTurnsExactlyAtEachEnd) {
  MovingBarrierObstacle* bar = MakeBar();
  // At speed 4 a tick of 0.125 s moves the bar 0.5, so seven ticks take it from -2 to 1.5. These
  // step lengths are exact in binary, which permits the exact comparisons at the ends.
  Steps(7, 0.125);  // 0.875 s
  EXPECT_FLOAT_EQ(bar->transform()->position().z, 1.5f);
  EXPECT_EQ(bar->Direction(), 1);
  Step(0.125);  // 1 s: at the end, turned
  EXPECT_EQ(bar->transform()->position().z, 2.0f);
  EXPECT_EQ(bar->Direction(), -1);
  Step(0.125);
  EXPECT_FLOAT_EQ(bar->transform()->position().z, 1.5f);
  Steps(6, 0.125);  // -1.5
  // A quarter second at speed 4 is 1 unit, from -1.5 to -2.5. The bar is held at -2 and the
  // surplus half unit is dropped, not spent on the way back.
  Step(0.25);       // would reach -2.5: stops on the end and turns
  EXPECT_EQ(bar->transform()->position().z, -2.0f);
  EXPECT_EQ(bar->Direction(), 1);
  EXPECT_FLOAT_EQ(bar->transform()->position().x, 0.0f) << "only the slide coordinate changes";
  EXPECT_FLOAT_EQ(bar->LeftPositon().z, -2.0f);
  EXPECT_FLOAT_EQ(bar->RightPosition().z, 2.0f);
}

// The quarter turn about the vertical axis makes the segment's local z run along world x.
// Distances are measured instead of coordinates, so the test does not depend on which world axis
// the bar follows.
TEST_F(SlideTest, OnATurnedRoadTheBarStillSlidesAcrossTheRoad) {
  sw::GameObject* segment = sw::GameObject::Create("TurnedSegment");
  segment->transform()->SetPosition({50.0f, 0.0f, 30.0f});
  segment->transform()->SetRotation(sw::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  MovingBarrierObstacle* bar = MakeBar(segment->transform());
  const sw::Vector3 left = bar->transform()->position();
  // Four ticks of 0.125 s at speed 4 cover 2 of the 4 units.
  Steps(4, 0.125);  // half way
  const sw::Vector3 mid = bar->transform()->position();
  EXPECT_NEAR((mid - left).magnitude(), 2.0f, 1e-4f);
  Steps(4, 0.125);
  const sw::Vector3 right = bar->transform()->position();
  EXPECT_NEAR((right - left).magnitude(), 4.0f, 1e-4f);
  // RightPosition is compared with a world position, so it must include the segment's own offset
  // and turn.
  EXPECT_NEAR((right - bar->RightPosition()).magnitude(), 0.0f, 1e-4f);
  EXPECT_EQ(bar->Direction(), -1);
}

TEST_F(SlideTest, ARandomFirstPositionLiesBetweenTheWaypoints) {
  float lowest = 10.0f, highest = -10.0f;
  for (int i = 0; i < 20; ++i) {
    // Speed 0 keeps the bar where the draw put it, so the position after one tick is the start
    // itself.
    sw::GameObject* root = content::BuildMovingBarrier(nullptr, 4.0f, 2.0f, 0.0f);
    auto* bar = root->GetComponentInChildren<MovingBarrierObstacle>();
    Step();
    const float z = bar->transform()->position().z;
    EXPECT_GE(z, -2.0f);
    EXPECT_LE(z, 2.0f);
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
  }
  // The waypoints are 4 apart; a fixed start would leave a spread of 0 over the 20 bars.
  EXPECT_GT(highest - lowest, 1.0f) << "the start is drawn, not fixed";
}

// Checks the mapping from draw to direction without randomness: 0 and 1 give -1, the other eight
// give 1, so one start in five heads left.
TEST(RandomDirection, TwoDrawsOfTenStartTowardTheLeftPoint) {
  int left = 0;
  for (int draw = 0; draw < 10; ++draw) left += obstacles::DirectionForDraw(draw) == -1;
  EXPECT_EQ(left, 2);
  EXPECT_EQ(obstacles::DirectionForDraw(0), -1);
  EXPECT_EQ(obstacles::DirectionForDraw(1), -1);
  EXPECT_EQ(obstacles::DirectionForDraw(2), 1);
  EXPECT_EQ(obstacles::DirectionForDraw(9), 1);
}

// Compares two bars per round: one keeps its random direction and one has it switched off, which
// must then give 1 each time.
TEST_F(HazardsTest, MoversDrawTheirDirectionOnlyWhenAsked) {
  int towardLeft = 0;
  const int n = 500;
  for (int i = 0; i < n; ++i) {
    sw::GameObject* root = content::BuildMovingBarrier(nullptr, 4.0f, 2.0f, 0.0f);
    root->GetComponentInChildren<MovingBarrierObstacle>()->randomFirstPosition = false;
    sw::GameObject* fixed = content::BuildMovingBarrier(nullptr, 4.0f, 2.0f, 0.0f);
    fixed->GetComponentInChildren<MovingBarrierObstacle>()->randomDirection = false;
    Step();
    towardLeft += root->GetComponentInChildren<MovingBarrierObstacle>()->Direction() == -1;
    EXPECT_EQ(fixed->GetComponentInChildren<MovingBarrierObstacle>()->Direction(), 1);
    sw::Destroy(root);
    sw::Destroy(fixed);
  }
  // One in five: 100 expected; far from one in two or none.
  EXPECT_GT(towardLeft, 60);
  // With 500 draws at one in five the spread is about 9 around 100, so 60 and 150 leave wide room
  // for chance, while an even split would land near 250.
  EXPECT_LT(towardLeft, 150);
}

TEST_F(HazardsTest, LeftRightAnimationMovesInLocalSpaceAndReadsThePointsLive) {
  sw::GameObject* root = sw::GameObject::Create("Mover");
  // The root stands at z = 100, so mixing world and local positions would throw the target far off
  // the expected values.
  root->transform()->SetPosition({0.0f, 0.0f, 100.0f});
  auto make = [&](const char* name, sw::Vector3 at) {
    sw::GameObject* go = sw::GameObject::Create(name, root->transform());
    go->transform()->SetLocalPosition(at);
    return go->transform();
  };
  sw::Transform* left = make("Left", {0, 0, -1});
  sw::Transform* right = make("Right", {0, 0, 1});
  // Starts level with the left point but offset in x and y; both offsets must survive the slide.
  sw::Transform* target = make("Target", {3, 0.5f, -1});
  auto* anim = root->AddComponent<LeftRightObjectAnimation>();
  anim->leftPoint = left;
  anim->rightPoint = right;
  anim->targetObject = target;
  anim->speed = 2.0f;
  anim->randomStartPosition = false;
  anim->randomDirection = false;
  // 1 s at speed 2 covers the 2 units from -1 to 1, where the direction flips.
  Steps(4, 0.25);  // 1 s: at the right point
  EXPECT_FLOAT_EQ(target->localPosition().z, 1.0f);
  EXPECT_EQ(anim->Direction(), -1);
  EXPECT_FLOAT_EQ(target->localPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(target->localPosition().y, 0.5f);
  // Moved while the target is already heading left. Half a second would carry it from 1 to 0, but
  // it has to stop at the new 0.5, which a point remembered from the start would miss.
  left->SetLocalPosition({0, 0, 0.5f});  // the left point moves in: the turn follows it
  Step(0.5);
  EXPECT_FLOAT_EQ(target->localPosition().z, 0.5f);
  EXPECT_EQ(anim->Direction(), 1);
}

// ---- animations driven by triggers ------------------------------------------

// An animator whose "DoMove" state raises "Moved" as it starts.
std::shared_ptr<const sw::AnimatorController> MoveController() {
  // Builds a two-state controller with empty poses, since the tests look at events and not at
  // movement. DoMove leads from any state into Move, and the exit transition returns to Idle once
  // Move has ended, so a later trigger can raise the event again.
  auto c = std::make_shared<sw::AnimatorController>(std::vector<std::string>{});
  sw::AnimationClip idle{
      .name = "Idle", .length = 1.0f, .loop = true, .events = {}, .sample = [](float, sw::PoseSpan) {}};
  sw::AnimationClip move{
      .name = "Move", .length = 0.2f, .loop = false, .events = {{0.01f, "Moved"}}, .sample = [](float, sw::PoseSpan) {
      }};
  c->AddState("Idle", idle);
  c->AddState("Move", move);
  c->AddAnyStateTransition("DoMove", "Move", 0.0f);
  c->AddExitTransition("Move", "Idle", 0.0f);
  return c;
}

TEST_F(HazardsTest, TriggerBasedAnimationTriggersEveryPeriodUntilSwitchedOff) {
  sw::GameObject* go = sw::GameObject::Create("Hammer");
  auto* animator = go->AddComponent<sw::Animator>(MoveController());
  auto* timed = go->AddComponent<TriggerBasedObjectAnimation>();
  // Equal limits leave the random delay a single possible value, which makes the period
  // predictable.
  timed->minDelay = timed->maxDelay = 2.0f;
  std::vector<double> at;
  double now = 0.0;
  sw::ScopedConnection seen = animator->OnAnimationEvent.Subscribe([&](const std::string& name) {
    if (name == "Moved") at.push_back(now);
  });
  const double dt = 1.0 / 50.0;
  // 350 ticks of 0.02 s make 7 s, which holds the ends of three waits, near 2, 4 and 6 s. The
  // clock is advanced after the tick, so an event is stamped with the time at which its tick
  // began.
  for (int i = 0; i < 350; ++i) {  // 7 s
    Step(dt);
    now += dt;
  }
  ASSERT_EQ(at.size(), 3u);
  // Each wait ends on the first frame at or after its 2 seconds.
  double previous = 0.0;
  for (size_t i = 0; i < at.size(); ++i) {
    // One frame of tolerance per wait, measured from the previous event so that rounding to frames
    // does not add up.
    EXPECT_NEAR(at[i] - previous, 2.0, dt + 1e-6) << i;
    previous = at[i];
  }
  // Both the inactive and the reactivated stretch last 3 s, longer than the 2 s delay, so a timer
  // that went on or started again would add a fourth event.
  go->SetActive(false);
  for (int i = 0; i < 150; ++i) Step(dt);
  go->SetActive(true);
  for (int i = 0; i < 150; ++i) Step(dt);
  EXPECT_EQ(at.size(), 3u) << "switched off, it stays off";
}

TEST_F(HazardsTest, TheButtonSinksTheSpikesItWorks) {
  for (bool pressed : {true, false}) {
    SCOPED_TRACE(pressed ? "pressed" : "missed");
    PlayerBall* ball = MakePlayer(10);
    // The button in the crowd's path, or far off at the road's edge.
    sw::Ref<sw::GameObject> trap = Place(content::BuildButtonSpikes(nullptr, pressed ? 0.0f : 4.2f, 9.0f), -6.0f);
    int presses = 0;
    // Counts presses separately, so the missed case can prove that the button really was missed
    // before its losses are judged.
    sw::ScopedConnection seen = trap->GetComponentInChildren<ButtonObstacle>()->OnZombieEnter().Subscribe(
        [&](ZombieGroupObject*) { ++presses; });
    ball->StartMove();
    RunPast(ball, -20.0f);
    if (pressed) {
      EXPECT_GT(presses, 0);
      EXPECT_EQ(ball->BallsAmmount(), 10) << "the spikes were down when the crowd got there";
      // The press is shown by the animator on the trap's root, although the button is a component
      // somewhere beneath or on it.
      EXPECT_TRUE(trap->GetComponent<sw::Animator>()->IsInState("Pressed"));
    } else {
      EXPECT_EQ(presses, 0);
      // The counterpart of the pressed case: without it, spikes that harm nobody would pass the
      // test too.
      EXPECT_LT(ball->BallsAmmount(), 10) << "spikes left up kill";
    }
    sw::Destroy(ball->gameObject());
    sw::Destroy(trap.Get());
    Step();
  }
}

TEST_F(HazardsTest, PopSpikesStayHarmlessUnderTheRoadUntilTheyThrustUp) {
  PlayerBall* ball = MakePlayer(10);
  sw::GameObject* trap = Place(content::BuildPopSpikes(nullptr, 6.0f, 6.0f), 0.0f);  // under the waiting crowd
  auto* timed = trap->GetComponentInChildren<TriggerBasedObjectAnimation>();
  ASSERT_NE(timed, nullptr);
  // Set before the first tick after the trap is built, so the wait runs for exactly 1 s. The time
  // the crowd spent gathering came earlier and does not count.
  timed->minDelay = timed->maxDelay = 1.0f;
  Steps(45);  // 0.9 s
  EXPECT_EQ(ball->BallsAmmount(), 10);
  // Brings the total to 65 ticks, 1.3 s. The crowd was already standing over the spikes, so their
  // rise has to produce the contacts that kill it.
  Steps(20);  // past 1 s: up
  EXPECT_EQ(ball->BallsAmmount(), 0);
  EXPECT_EQ(Shown(ball), 0);
}

// ---- the end of the road -------------------------------------------------------

TEST_F(HazardsTest, TheEndTriggerLetsGoOfTheBallOnce) {
  // No road manager is made here, so letting go of the ball must work without a current road to
  // hand it to.
  PlayerBall* ball = MakePlayer(5);
  ball->StartMove();
  sw::GameObject* end = Place(content::BuildEndRoadTrigger(nullptr), 50.0f);
  auto* trigger = end->GetComponent<EndRoadTrigger>();
  int contacts = 0;
  sw::ScopedConnection seen = trigger->OnPlayerEnter().Subscribe([&](PlayerBall*) { ++contacts; });
  for (ZombieGroupObject* member : Members(ball)) Touch(trigger, member);
  // Five members touch in one step and one contact is accepted; after that the trigger is closed,
  // unlike the spikes and holes, which stay interactable.
  EXPECT_EQ(contacts, 1);
  EXPECT_FALSE(trigger->IsInteractable());
  EXPECT_FALSE(ball->IsInputEnabled());
  EXPECT_EQ(ball->LeftRightMoveVector().x, 0.0f);
}

// An end segment that records who it was handed.
class RecordingEnd : public EndSegment {
 public:
  // Calls the base as well as counting, so the normal ending still runs and CurrentPlayer can be
  // checked afterwards.
  void StartEnding(PlayerBall* player) override {
    EndSegment::StartEnding(player);
    ++starts;
  }
  int starts = 0;
};

// Builds a small real road from a settings file of its own, then checks that an end trigger finds
// that road's end segment and starts it once.
TEST_F(HazardsTest, TheEndTriggerHandsTheBallToTheCurrentRoadsEndSegment) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("swarmway_end_trigger_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The folder has to exist before fopen can create the file in it.
  std::filesystem::create_directories(root / "Settings");
  std::FILE* f = std::fopen((root / "Settings/RoadGeneratorSettings.json").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(R"({"lvlsCollection": [{"lvlThreshold": 99, "maxSegments": 1, "segments": ["Segment_Straight"]}]})", f);
  // Closing flushes the text to disk before the resource root is pointed at it.
  std::fclose(f);
  sw::Resources::SetRoot(root);
  struct Restore {
    std::filesystem::path dir;
    // Runs on leaving the test, also when an ASSERT below returns early. Later tests in the same
    // process then read the normal assets again, and the temporary folder is deleted.
    ~Restore() {
      sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
      std::filesystem::remove_all(dir);
    }
  } restore{root};
  content::RegisterRoadContent();
  sw::Templates::Register("Segment_RecordingEnd", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("Segment_RecordingEnd", parent);
    go->AddComponent<RecordingEnd>();
    return go;
  });
  // The tagged container is in the scene before the manager is initialized, and the manager's two
  // templates are set before that call as well.
  sw::GameObject::Create("World")->SetTag(RoadManager::CONTAINER_TAG);
  auto* manager = sw::GameObject::Create("RoadManager")->AddComponent<RoadManager>();
  manager->roadTemplate = {"Road"};
  manager->endSegmentTmp = {"Segment_RecordingEnd"};
  manager->Initialize();
  manager->LoadContent();
  ASSERT_NE(manager->CurrentRoad(), nullptr);
  // The cast succeeds only if the road's end was built from the template registered above, which
  // also gives access to the start counter.
  auto* end = dynamic_cast<RecordingEnd*>(manager->CurrentRoad()->GetEndSegment());
  ASSERT_NE(end, nullptr);

  PlayerBall* ball = MakePlayer(5);
  // The trigger is placed on its own, not under the road, so it has to reach the end segment by
  // way of the current road and not through its parents.
  sw::GameObject* line = Place(content::BuildEndRoadTrigger(nullptr), 50.0f);
  for (ZombieGroupObject* member : Members(ball)) Touch(line->GetComponent<EndRoadTrigger>(), member);
  // Five contacts lead to a single start, and the segment must hold the very ball whose members
  // touched the line.
  EXPECT_EQ(end->starts, 1);
  EXPECT_EQ(end->CurrentPlayer(), ball);
  EXPECT_FALSE(ball->IsInputEnabled());
}

}  // namespace
