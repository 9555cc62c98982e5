// The boss finale: the freeze offer, the hit arithmetic of arrivals and of a
// frozen boss, the blows coming from the boss's attack clip, one win after
// the success delay, and late arrivals.
#include "game/finales/boss_end_segment.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <cmath>
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/text_label.h"
#include "game/finales/end_boss.h"
#include "game/obstacles/fight_camera.h"
#include "game/obstacles/health_bar.h"
#include "tests/game/finales/finale_test_support.h"

namespace {

using sw::Vector3;

// Stands in for the fight camera: it moves nothing and keeps the arguments of the last zoom, plus
// a count that shows whether the segment asked once or more often.
class FakeFightCamera : public sw::Component, public IFightCamera {
 public:
  void DoZoomAnimation(Vector3 startPosition, Vector3 endTargetPosition, float zoomNormalized, float speed,
                       sw::Ease ease) override {
    ++zooms;
    start = startPosition;
    target = endTargetPosition;
    zoom = zoomNormalized;
    lastSpeed = speed;
    lastEase = ease;
  }
  void SetIsFollowObject(bool) override {}
  // The approach test has this 16 written into its expected zoom, so the two numbers must change
  // together.
  float FollowDistance() const override { return 16.0f; }
  int zooms = 0;
  Vector3 start, target;
  float zoom = 0.0f, lastSpeed = 0.0f;
  sw::Ease lastEase = sw::kDefaultEase;
};

class BossFinaleTest : public finale_test::FinaleTest {
 protected:
  void SetUp() override {
    FinaleTest::SetUp();
    camera = sw::GameObject::Create("Camera")->AddComponent<FakeFightCamera>();
  }
  /// A boss segment far down the road, its triggers off: the tests call the
  /// two wired operations themselves.
  BossEndSegment* MakeSegment(int hp, float x = -200.0f) {
    content::BossSegmentData data;
    data.name = "TestBoss";
    data.boss.hp = hp;
    // The clip test waits at most 2.5 s for each blow, so a longer period here needs a longer wait
    // there.
    data.boss.blowPeriodS = 2.0f;
    sw::GameObject* go = content::BuildBossEndSegment(nullptr, data);
    go->transform()->SetPosition({x, 0.0f, 0.0f});
    // With these colliders off, physics cannot report an entry behind a test's back. Each arrival
    // is then exactly one call made by the test, and the hit arithmetic stays exact.
    for (const char* area : {"RangeArea", "AttackArea", "EndRoadTrigger"})
      go->transform()->Find(area)->gameObject()->GetComponent<sw::Collider>()->SetEnabled(false);
    Step();  // the boss wakes: full hit points on its bar
    return go->GetComponent<BossEndSegment>();
  }
  // Registered members are on their way to the boss. They become fighters, and take a hit point
  // off, only when OnAgentEnterAttackArea is called for them too.
  static void RegisterAll(BossEndSegment* segment, const std::vector<ZombieGroupObject*>& members) {
    for (ZombieGroupObject* member : members) segment->OnAgentEnterRangeArea(member);
  }

  FakeFightCamera* camera = nullptr;
};

TEST_F(BossFinaleTest, FreezeIsOfferedOnlyWhileTheCrowdIsNotBiggerThanTheBoss) {
  struct Case {
    int hp, crowd;
    bool offered;
  };
  // The middle and last cases fix the edge: a crowd of 12 against 12 hit points still gets the
  // offer, while 12 against 10 does not.
  for (const Case& c : {Case{10, 12, false}, Case{20, 15, true}, Case{12, 12, true}}) {
    SCOPED_TRACE(testing::Message() << c.hp << " hp vs " << c.crowd);
    // The counter lives in the fixture and would otherwise carry the offers of the earlier cases
    // into this one.
    freezeOffers = 0;
    PlayerBall* ball = MakePlayer(c.crowd);
    BossEndSegment* segment = MakeSegment(c.hp);
    segment->StartEnding(ball);
    EXPECT_EQ(freezeOffers, c.offered ? 1 : 0);
    EXPECT_EQ(segment->CurrentPlayer(), ball);
    EXPECT_EQ(segment->Player(), ball);
    // The old crowd and boss go before the next case, so that it starts with one of each.
    sw::Destroy(ball->gameObject());
    sw::Destroy(segment->gameObject());
    Step();
  }
}

TEST_F(BossFinaleTest, TheApproachFramesTheFightAndStopsTheCrowdAtTheStopPoint) {
  PlayerBall* ball = MakePlayer(12);
  // At the default speed of 10 the crowd can cover about 300 units in the 30 s StepUntil allows,
  // so a boss at -60 is well within reach.
  BossEndSegment* segment = MakeSegment(10, -60.0f);
  ball->StartMove();
  ball->SetInputEnabled(false);
  std::vector<ZombieGroupObject*> members = Members(ball);
  RegisterAll(segment, {members.begin(), members.begin() + 8});  // four never came in range
  segment->StartEnding(ball);
  EXPECT_EQ(camera->zooms, 1);
  // The camera stops its following distance behind the crowd's stop, where
  // the crowd stays in view, and keeps pace with the crowd on the way.
  const float toBoss =
      std::fabs(segment->attackTargetPosition->position().x - segment->firstTargetPosition->position().x);
  // Guards the division below. With a distance of 20, for example, the zoom would be (20 + 16) /
  // 20 = 1.8, which puts the camera 16 behind the stop.
  ASSERT_GT(toBoss, 1.0f);
  EXPECT_NEAR(camera->zoom, (toBoss + 16.0f) / toBoss, 1e-3f);
  // The zoom worked out from the distance must exceed the segment's own zoomFactor, which shows
  // that the fixed factor alone was not used.
  EXPECT_GT(camera->zoom, segment->zoomFactor);
  EXPECT_EQ(camera->lastEase, sw::Ease::Linear);
  EXPECT_FLOAT_EQ(camera->lastSpeed, ball->Speed());
  EXPECT_NEAR(camera->start.x, segment->firstTargetPosition->position().x, 1e-3f);
  EXPECT_NEAR(camera->target.x, segment->attackTargetPosition->position().x, 1e-3f);

  ASSERT_TRUE(StepUntil([&] { return !ball->IsGameEnabled(); }));
  // One tick at speed 10 moves the crowd 0.2, so the tolerance of 0.5 allows for stopping up to
  // two ticks off the point.
  EXPECT_NEAR(ball->transform()->position().x, segment->firstTargetPosition->position().x, 0.5f);
  EXPECT_FALSE(ball->GroupDisplayer()->CanRegroup());
  for (size_t i = 0; i < members.size(); ++i)
    EXPECT_EQ(members[i]->CanMoveToCenter(), i >= 8) << "only registered members walk to the boss, " << i;
  // Every target lies in the fight circle, on the ground.
  for (int i = 0; i < 200; ++i) {
    // The point is random, so one draw proves little; 200 draws make a point outside the circle
    // likely to show. The distance is taken on the ground plane, and height is checked apart.
    const Vector3 p = segment->RandomAttackPoint();
    const Vector3 c = segment->attackArea->bounds().center;
    EXPECT_LE(std::hypot(p.x - c.x, p.z - c.z), segment->attackArea->radius() + 1e-3f);
    EXPECT_FLOAT_EQ(p.y, c.y);
  }
}

TEST_F(BossFinaleTest, TenHitPointsFallToTenArrivalsWhateverTheBlowsDo) {
  PlayerBall* ball = MakePlayer(12);
  BossEndSegment* segment = MakeSegment(10);
  EndBoss* boss = segment->TargetBoss();
  EXPECT_EQ(boss->healthBar->hpInfoText->text, "10");
  segment->StartEnding(ball);
  std::vector<ZombieGroupObject*> members = Members(ball);
  RegisterAll(segment, members);
  // Each arrival costs the boss one hit point, from 9 after the first to 1 after the ninth. The
  // blows after the third, sixth and ninth arrivals each kill the three fighters then present, and
  // the health must not rise again when they die.
  for (int i = 0; i < 9; ++i) {
    segment->OnAgentEnterAttackArea(members[i]);
    EXPECT_EQ(boss->Health(), 9 - i);
    if (i % 3 == 2) segment->BossAttack();  // the fighters die, the hit points stay off
  }
  EXPECT_EQ(ball->BallsAmmount(), 12 - 9);
  EXPECT_TRUE(results.empty());
  // The tenth member was registered but not yet fighting when the blows fell, so it is alive to
  // take the last hit point.
  segment->OnAgentEnterAttackArea(members[9]);
  EXPECT_EQ(boss->Health(), 0);
  EXPECT_FALSE(boss->healthBar->gameObject()->activeSelf()) << "the bar hides with the last hit point";
  StepFor(2.6f);
  // Three is the crowd that survives: 12 less the nine killed by the blows. The tenth member's own
  // arrival costs the crowd nothing.
  EXPECT_EQ(results, std::vector<int>{3});
  EXPECT_TRUE(boss->CurrentAnimator()->IsInState(content::kBossDeath));
}

TEST_F(BossFinaleTest, AFrozenBossTakesEveryMembersHitAndDealsNoBlows) {
  // One member makes every hit countable: all losses of health after the arrival come from its
  // periodic hits.
  PlayerBall* ball = MakePlayer(1);
  BossEndSegment* segment = MakeSegment(10);
  EndBoss* boss = segment->TargetBoss();
  segment->StartEnding(ball);
  EXPECT_EQ(freezeOffers, 1);
  static_cast<EndSegment*>(segment)->FreezEnemy();  // the HUD's button, after the ad
  EXPECT_TRUE(boss->IsFreezed());
  EXPECT_FLOAT_EQ(boss->CurrentAnimator()->speed, 0.0f) << "the boss stands still";

  ZombieGroupObject* member = Members(ball).front();
  // Range comes before attack, as on the road. An arrival with nobody registered would lose the
  // level instead.
  segment->OnAgentEnterRangeArea(member);
  segment->OnAgentEnterAttackArea(member);
  Step();
  EXPECT_EQ(boss->Health(), 8) << "the arrival and the member's first hit";
  // The next hit must fall between 1.4 and 1.6 s after the first check, which pins the period to
  // about 1.5 s.
  StepFor(1.4f);
  EXPECT_EQ(boss->Health(), 8);
  StepFor(0.2f);
  EXPECT_EQ(boss->Health(), 7);
  // One more period takes one more hit point. The six that are left then need about 9 s, which
  // fits in the 12 s allowed below.
  StepFor(1.5f);
  EXPECT_EQ(boss->Health(), 6);
  EXPECT_EQ(ball->BallsAmmount(), 1) << "no blow while frozen";
  EXPECT_TRUE(member->IsAlive());
  // Freezing stops the animator in whichever state it was in, so either one is right here; what
  // matters is that it is not another state.
  EXPECT_TRUE(boss->CurrentAnimator()->IsInState(content::kBossIdle) ||
              boss->CurrentAnimator()->IsInState(content::kBossAttack));

  // The rest of the fight: one win, reported after the delay.
  ASSERT_TRUE(StepUntil([&] { return boss->Health() == 0; }, 12.0f));
  // The result is settled at the moment of death, but the level flow hears of it only after the
  // delay. Both halves are checked before time moves on.
  EXPECT_TRUE(segment->WasResult());
  EXPECT_TRUE(results.empty());
  StepFor(2.6f);
  EXPECT_EQ(results, std::vector<int>{1});
  StepFor(3.0f);
  EXPECT_EQ(results, std::vector<int>{1}) << "hits after the death report nothing more";
}

TEST_F(BossFinaleTest, ABlowFromTheAttackClipKillsTheFightersAndSparesTheWalkers) {
  PlayerBall* ball = MakePlayer(7);
  // Seven arrivals can take at most 7 of the 30 hit points, so the boss outlives the crowd and the
  // loss cannot be mixed up with a win.
  BossEndSegment* segment = MakeSegment(30);
  EndBoss* boss = segment->TargetBoss();
  segment->StartEnding(ball);
  std::vector<ZombieGroupObject*> members = Members(ball);
  RegisterAll(segment, members);
  for (int i = 0; i < 3; ++i) segment->OnAgentEnterAttackArea(members[i]);
  EXPECT_TRUE(segment->WasFirstZombieInRange());
  EXPECT_EQ(boss->Health(), 27);
  EXPECT_EQ(segment->ZombiesInAttackArea().size(), 3u);

  // The slam lands once per cycle of the attack clip.
  ASSERT_TRUE(StepUntil([&] { return ball->BallsAmmount() < 7; }, 2.5f));
  // The blow takes those in the attack area at that moment: three of seven, leaving the four that
  // are only registered.
  EXPECT_EQ(ball->BallsAmmount(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(members[i]->IsAlive());
  EXPECT_TRUE(segment->ZombiesInAttackArea().empty());
  // The dead must leave both lists, or later blows and hits would count them again.
  EXPECT_EQ(segment->RegisteredZombies().size(), 4u);
  EXPECT_EQ(boss->Health(), 27) << "an unfrozen boss takes no periodic hits";

  // The walkers arrive later and fight on.
  for (int i = 3; i < 7; ++i) segment->OnAgentEnterAttackArea(members[i]);
  EXPECT_EQ(boss->Health(), 23);
  EXPECT_EQ(segment->ZombiesInAttackArea().size(), 4u);
  EXPECT_TRUE(failures.empty());
  // The next blow takes the last of the crowd: the level is lost through the count.
  ASSERT_TRUE(StepUntil([&] { return ball->BallsAmmount() == 0; }, 2.5f));
  // The failure comes from the player manager's rule on an empty crowd, which the fixture sets up
  // by spawning the ball through that manager.
  EXPECT_EQ(failures, std::vector<std::string>{"fail"});
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(ball->Losses(), (std::map<std::string, int>{{"boss", 7}})) << "every member fell to the boss's blows";
}

TEST_F(BossFinaleTest, TheDeathGivesOneWinAfterTheDelayWithTheCountAtThatTime) {
  PlayerBall* ball = MakePlayer(6);
  BossEndSegment* segment = MakeSegment(2);
  sw::GameObject* glow = segment->objectsToDisable.front().Get();
  ASSERT_NE(glow, nullptr);
  segment->StartEnding(ball);
  std::vector<ZombieGroupObject*> members = Members(ball);
  RegisterAll(segment, members);
  segment->OnAgentEnterAttackArea(members[0]);
  segment->OnAgentEnterAttackArea(members[1]);
  EXPECT_EQ(segment->TargetBoss()->Health(), 0);
  EXPECT_TRUE(segment->WasResult());
  EXPECT_FALSE(glow->activeSelf()) << "hidden once the boss is beaten";
  // The victory reaches the whole crowd: the four who were still walking stop and cheer along with
  // the two fighters.
  for (ZombieGroupObject* member : members) {
    EXPECT_FALSE(member->IsMove());
    EXPECT_EQ(member->LastTriggerName(), member->VictoryTriggerName());
  }
  // The result is already settled, so neither a second win nor a late loss may replace it, repeat
  // it or bring it forward.
  segment->NotifyResult(true);
  segment->NotifyResult(false);
  StepFor(2.4f);
  EXPECT_TRUE(results.empty()) << "not before the success delay";
  // One member is lost during the delay. A count taken at the death would report 6; the expected 5
  // shows that it is read when the win is sent.
  ball->SubstractBalls(1);
  StepFor(0.2f);
  EXPECT_EQ(results, std::vector<int>{5}) << "the count at the moment of the win";
  EXPECT_TRUE(failures.empty());
  StepFor(3.0f);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(BossFinaleTest, AMemberArrivingAfterTheDeathIsIgnored) {
  PlayerBall* ball = MakePlayer(4);
  BossEndSegment* segment = MakeSegment(1);
  segment->StartEnding(ball);
  std::vector<ZombieGroupObject*> members = Members(ball);
  RegisterAll(segment, members);
  segment->OnAgentEnterAttackArea(members[0]);
  ASSERT_EQ(segment->TargetBoss()->Health(), 0);
  const size_t fighting = segment->ZombiesInAttackArea().size();
  ZombieGroupObject* late = members[1];
  // The boss's death stopped the whole crowd. Setting this member moving again makes it visible if
  // the late arrival wrongly stops it.
  late->StartMove();
  const auto lastTrigger = late->LastTriggerName();
  segment->OnAgentEnterAttackArea(late);
  EXPECT_EQ(segment->TargetBoss()->Health(), 0);
  EXPECT_EQ(segment->ZombiesInAttackArea().size(), fighting);
  EXPECT_TRUE(late->IsMove()) << "not frozen into a fight";
  EXPECT_EQ(late->LastTriggerName(), lastTrigger) << "no attack";
  StepFor(2.6f);
  // Nobody was lost, so the win carries the full crowd of 4, and the late arrival neither cancels
  // nor doubles it.
  EXPECT_EQ(results, std::vector<int>{4});
}

TEST_F(BossFinaleTest, AnArrivalWithNobodyRegisteredLosesTheLevel) {
  PlayerBall* ball = MakePlayer(3);
  BossEndSegment* segment = MakeSegment(10);
  segment->StartEnding(ball);
  // This member skips the range step, so the segment finds no registered crowd and settles a loss
  // although three members are alive and the boss is at full health.
  segment->OnAgentEnterAttackArea(Members(ball).front());
  EXPECT_EQ(failures, std::vector<std::string>{"fail"});
  EXPECT_TRUE(segment->WasResult());
}

}  // namespace
