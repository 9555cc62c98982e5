// The police barricade: its health bar, the stop point, the soldiers' shot
// rhythm, and crowds running into barricades (the hit arithmetic, late
// arrivals, shots, a second touch, the crowd running on, a lost fight, and a
// barricade segment won through).
#include "game/obstacles/barricade_obstacle.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_label.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/crowd/zombie_group_object.h"
#include "game/levelflow/game_play_manager.h"
#include "game/obstacles/barricade_content.h"
#include "game/obstacles/fight_camera.h"
#include "game/obstacles/health_bar.h"
#include "game/obstacles/soldier.h"
#include "tests/support/engine_fixture.h"

namespace {

using sw::Vector3;

// ---- health bar ----

class HealthBarTest : public sw::test::EngineTest {
 protected:
  // Builds a bar object with a slider child and a text child and wires them to the component by
  // hand. Each call overwrites the fixture's slider and label, so they describe only the newest
  // bar.
  HealthBar* MakeBar(bool disableOnZero = true) {
    sw::GameObject* go = sw::GameObject::Create("Bar");
    slider = sw::GameObject::Create("Slider", go->transform())->transform();
    // The y and z scales differ from 1 and from each other, so a refresh that scaled the whole
    // slider, or the wrong axis, would be noticed.
    slider->SetLocalScale({1.0f, 0.4f, 0.2f});
    label = sw::GameObject::Create("Text", go->transform())->AddComponent<sw::TextLabel>();
    auto* bar = go->AddComponent<HealthBar>();
    bar->disableOnZero = disableOnZero;
    bar->slider = slider;
    bar->hpInfoText = label;
    return bar;
  }
  sw::Transform* slider = nullptr;
  sw::TextLabel* label = nullptr;
};

TEST_F(HealthBarTest, FillAndTextFollowTheHitPoints) {
  HealthBar* bar = MakeBar();
  bar->Init(10);
  EXPECT_FLOAT_EQ(bar->MaxHealth(), 10.0f);
  EXPECT_FLOAT_EQ(slider->localScale().x, 1.0f);
  EXPECT_EQ(label->text, "10");
  // 7 of 10 hit points gives a fill of 0.7.
  bar->RefreshBar(7.0f);
  EXPECT_FLOAT_EQ(slider->localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(slider->localScale().y, 0.4f) << "only the x scale is the fill";
  EXPECT_FLOAT_EQ(slider->localScale().z, 0.2f);
  EXPECT_EQ(label->text, "7");
  // A fraction keeps its decimal in the text, while whole values such as 7 print without one.
  bar->RefreshBar(2.5f);
  EXPECT_EQ(label->text, "2.5");
  EXPECT_TRUE(bar->gameObject()->activeSelf());
}

TEST_F(HealthBarTest, HidesAtZeroOnlyWhenAskedTo) {
  HealthBar* hiding = MakeBar(true);
  hiding->Init(3);
  hiding->RefreshBar(0.0f);
  EXPECT_FALSE(hiding->gameObject()->activeSelf());
  // The tolerance accepts a tiny scale left at zero hit points as well as an exact 0.
  EXPECT_NEAR(slider->localScale().x, 0.0f, 1e-3f);
  EXPECT_EQ(label->text, "0");
  hiding->RefreshBar(1.0f);
  EXPECT_TRUE(hiding->gameObject()->activeSelf()) << "shown again while hit points are left";

  // This call points slider and label at the second bar, so every check on the first bar's parts
  // has to come before it.
  HealthBar* staying = MakeBar(false);
  staying->Init(3);
  staying->RefreshBar(0.0f);
  EXPECT_TRUE(staying->gameObject()->activeSelf());
}

TEST_F(HealthBarTest, NoMaximumGivesAnEmptyBarNotAnInvalidScale) {
  HealthBar* bar = MakeBar(false);
  // With a maximum of 0, the ratio 5 / 0 would be infinite. The fill has to stay near 0, while the
  // text still shows the value it was given.
  bar->Init(0);
  EXPECT_NEAR(slider->localScale().x, 0.0f, 1e-3f);
  bar->RefreshBar(5.0f);
  EXPECT_NEAR(slider->localScale().x, 0.0f, 1e-3f);
  EXPECT_EQ(label->text, "5");
  // A second Init replaces the maximum: 6 of 4 would be a fill of 1.5, which has to be capped at
  // 1.
  bar->Init(4);
  bar->RefreshBar(6.0f);  // more than the maximum: full, not past it
  EXPECT_FLOAT_EQ(slider->localScale().x, 1.0f);
}

// ---- stop point ----

TEST(BarricadeStopPoint, LiesBeforeTheAreaByOffsetDepthAndHalfTheCrowd) {
  // Crowd running toward -x: the ball's forward direction points back along +x.
  const Vector3 along = BarricadeObstacle::StopPoint({-48.0f, 0.1f, 0.5f}, {0.7f, 0.2f, 8.4f}, {1.5f, 0.5f, 2.0f},
                                                     {1.0f, 0.0f, 0.0f}, 2.0f);
  // The second and third arguments act as half sizes, and only their parts along the road count:
  // -48 + 2 + 0.7 + 1.5 = -43.8. The z sizes 8.4 and 2.0 do not enter.
  EXPECT_NEAR(along.x, -48.0f + 2.0f + 0.7f + 1.5f, 1e-4f);
  EXPECT_NEAR(along.y, 0.1f, 1e-4f);
  EXPECT_NEAR(along.z, 0.5f, 1e-4f) << "the side coordinate is the area's centre";
  // After a bend the road runs along +z, the forward direction is -z.
  const Vector3 turned = BarricadeObstacle::StopPoint({3.0f, 0.0f, 60.0f}, {8.4f, 0.2f, 0.7f}, {2.0f, 0.5f, 1.5f},
                                                      {0.0f, 0.0f, -1.0f}, 2.0f);
  EXPECT_NEAR(turned.x, 3.0f, 1e-4f);
  // Now the z sizes are the ones that count, and the negative direction turns the sum into a
  // subtraction: 60 - 4.2 = 55.8.
  EXPECT_NEAR(turned.z, 60.0f - (2.0f + 0.7f + 1.5f), 1e-4f);
}

// ---- soldiers ----

TEST_F(HealthBarTest, SoldiersShootOnTheirClipsEventAndStopWhenDead) {
  // The health bar fixture is used here only for its running engine; no bar is made.
  sw::GameObject* go = content::BuildSoldier(nullptr, 1.0f, 0);
  Soldier* soldier = go->GetComponent<Soldier>();
  int shots = 0, flashes = 0;
  // The particle is sampled inside the handler, so the flash must already be playing when OnShot
  // fires. The connection is declared after the counters it captures, so it is dropped before they
  // go out of scope.
  sw::ScopedConnection counted = soldier->OnShot.Subscribe([&] {
    ++shots;
    if (soldier->shootParticle->IsPlaying()) ++flashes;
  });
  StepSeconds(3.0);
  EXPECT_EQ(shots, 3) << "one shot per cycle of the shot clip";
  EXPECT_EQ(flashes, shots) << "the muzzle flashes with every shot";
  soldier->PlayDeathAnimation();
  // A short pause lets the death animation take over before the baseline is read; a shot that
  // falls into it is not held against the soldier.
  StepSeconds(0.2);
  const int atDeath = shots;
  StepSeconds(3.0);
  EXPECT_EQ(shots, atDeath) << "a fallen soldier shoots no more";
  EXPECT_TRUE(soldier->CurrentAnimator()->IsInState(content::kSoldierDeath));
}

// ---- crowds and barricades ----

// Records what the barricade asks of the camera.
class FakeFightCamera : public sw::Component, public IFightCamera {
 public:
  void DoZoomAnimation(Vector3 startPosition, Vector3 endTargetPosition, float zoomNormalized, float speed,
                       sw::Ease) override {
    // Only records the request and moves nothing, so tests can count zooms and compare the latest
    // arguments.
    ++zooms;
    lastZoom = zoomNormalized;
    lastTarget = endTargetPosition;
    lastSpeed = speed;
    (void)startPosition;
  }
  void SetIsFollowObject(bool isFollow) override {
    // Requests to stop following are not counted, so a count of 1 means the camera was told to
    // follow again exactly once.
    if (isFollow) ++follows;
  }
  int zooms = 0, follows = 0;
  float lastZoom = 0.0f, lastSpeed = 0.0f;
  Vector3 lastTarget;
};

class BarricadeRunTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterBarricadeContent();
    // No test hands this camera to a barricade, yet the zoom and follow counts rely on the
    // barricade reaching it through IFightCamera.
    camera = sw::GameObject::Create("Camera")->AddComponent<FakeFightCamera>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Registered templates outlive the engine's teardown, so they are cleared here to keep one
    // test's crowd settings out of the next.
    sw::Templates::Clear();
  }

  /// A crowd of `count` at the origin; spawned by `players` when given, so
  /// the game's own rule fails the level when the crowd is gone.
  PlayerBall* MakePlayer(int count, bool run = true, PlayerManager* players = nullptr) {
    // The crowd size is part of the template, so the template is registered again with the wanted
    // count before anything is spawned from it.
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = count;
    settings.boundZOffset = 0.0f;
    content::RegisterPlayerContent(settings);
    PlayerBall* ball = nullptr;
    if (players) {
      // Spawning through the manager ties the crowd to the level's fail rule. A crowd spawned
      // directly from the template can drop to 0 without a manager reacting.
      players->playerTemplate = {content::kPlayerTemplateName};
      players->SpawnPlayer();
      ball = players->CurrentPlayer();
    } else {
      ball = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
    }
    ball->Init(Vector3::zero(), {30.0f, 1.0f, 10.0f}, BallParameters(0));
    // 30 steps of 0.02 s give the members 0.6 s to take their places before the run starts.
    for (int i = 0; i < 30; ++i) Step();  // the crowd gathers
    // Without StartMove the crowd stays near the origin, so a test can call the barricade's
    // handlers itself with no contact in between.
    if (run) ball->StartMove();
    return ball;
  }
  /// A barricade across the road at x; without soldiers unless asked.
  static BarricadeObstacle* PlaceBarricade(int hp, float x, bool withSoldiers = false) {
    content::BarricadeData data;
    data.name = "TestBarricade";
    data.hp = hp;
    // Two soldiers are built in either case; whether they are wired to the barricade depends on
    // the list still holding them when it wakes.
    data.soldiers = 2;
    sw::GameObject* go = content::BuildBarricade(nullptr, data);
    go->transform()->SetPosition({x, 0.0f, 0.0f});
    auto* barricade = go->GetComponent<BarricadeObstacle>();
    if (!withSoldiers) barricade->soldiers.clear();  // before it wakes: no shot is wired
    return barricade;
  }
  // The fixed step of 0.02 s, 50 to the second, is what the step counts in StepFor and StepUntil
  // are worked out from.
  static void Step() { sw::Engine::Get().Tick(0.02); }
  static void StepFor(float seconds) {
    // Adding 0.5 rounds to the nearest step: if 1.2 / 0.02 came out just under 60, plain
    // truncation would run only 59.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) Step();
  }
  template <typename Done>
  static bool StepUntil(Done done, float maxSeconds = 20.0f) {
    // The condition is tested before each step, so one that already holds costs no time, and once
    // more after the last. On a timeout the result is false instead of an endless loop, which is
    // why callers assert it.
    for (int i = 0; i < static_cast<int>(maxSeconds / 0.02f); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  static std::vector<ZombieGroupObject*> Members(PlayerBall* ball) {
    std::vector<ZombieGroupObject*> out;
    // The cast yields null for an empty reference or an object of another type, and both are
    // skipped. The result holds raw pointers, so fetch the list again after members may have died.
    for (auto& ref : ball->GroupDisplayer()->SpawnedObjects())
      if (auto* member = dynamic_cast<ZombieGroupObject*>(ref.Get())) out.push_back(member);
    return out;
  }
  static sw::Collider* AttackAreaOf(BarricadeObstacle* barricade) {
    // The area is found by its child's name and nothing is checked for null, so renaming that
    // child in the content breaks this helper.
    return barricade->transform()->Find("AttackArea")->gameObject()->GetComponent<sw::Collider>();
  }

  FakeFightCamera* camera = nullptr;
};

// Each member hits once on arrival and again every 1.5 s. Two members therefore take 5 hit points
// to 3 at once, to 1 at 1.5 s, and to 0 at 3.0 s, where only one of the last two hits finds
// anything left.
TEST_F(BarricadeRunTest, TwoMembersBeatFiveHitPointsDownAndTheCrowdRunsOn) {
  PlayerBall* ball = MakePlayer(2);
  BarricadeObstacle* barricade = PlaceBarricade(5, -25.0f);
  // This reference turns false once the object is destroyed, so the end of the test can ask about
  // it without touching the raw barricade pointer.
  sw::Ref<sw::GameObject> object = barricade->gameObject();
  HealthBar* bar = barricade->healthSlider.Get();
  ASSERT_TRUE(StepUntil([&] { return barricade->WasTriggered(); }));
  EXPECT_FALSE(ball->IsInputEnabled()) << "the player steers no more";
  EXPECT_FALSE(ball->GroupDisplayer()->CanRegroup());
  EXPECT_EQ(bar->hpInfoText->text, "5");

  // The crowd stops at the stop point, the camera frames the fight.
  ASSERT_TRUE(StepUntil([&] { return !ball->IsGameEnabled(); }));
  // The crowd runs toward -x, so a larger x means it is still in front: the limit is -25 + 0.6 +
  // 0.35 = -24.05.
  EXPECT_GT(ball->transform()->position().x, -25.0f + 0.6f + 0.35f) << "stops in front of the fight area";
  EXPECT_EQ(camera->zooms, 1);
  EXPECT_FLOAT_EQ(camera->lastZoom, barricade->cameraZoom);
  EXPECT_FLOAT_EQ(camera->lastSpeed, ball->Speed());

  // Both members arrive in the same step.
  AttackAreaOf(barricade)->SetEnabled(false);
  // With the area's collider off, members cannot arrive on their own; the two calls below are the
  // only arrivals and the timing starts from them.
  std::vector<ZombieGroupObject*> members = Members(ball);
  ASSERT_EQ(members.size(), 2u);
  for (ZombieGroupObject* member : members) barricade->OnObjectEnterAttackArea(member);
  Step();
  EXPECT_EQ(barricade->Hp(), 3);
  for (ZombieGroupObject* member : members) {
    EXPECT_FALSE(member->IsMove()) << "frozen while it fights";
    EXPECT_EQ(member->LastTriggerName(), member->AttackTriggerName());
  }
  // With the step above this makes 1.22 s, still short of the 1.5 s delay.
  StepFor(1.2f);
  EXPECT_EQ(barricade->Hp(), 3) << "no hit before the attack delay";
  // At about 1.62 s the second round has landed: 3 - 2 = 1.
  StepFor(0.4f);
  EXPECT_EQ(barricade->Hp(), 1);
  EXPECT_EQ(bar->hpInfoText->text, "1");
  // At about 3.12 s the third round has landed. Two hits meet one hit point, and the result must
  // be 0, not -1.
  StepFor(1.5f);
  EXPECT_EQ(barricade->Hp(), 0);
  EXPECT_FALSE(barricade->IsInteractable());
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "the bar hides with the last hit point";
  EXPECT_TRUE(barricade->CurrentAnimator()->IsInState(content::kBarricadeDestroy));
  EXPECT_FALSE(ball->IsGameEnabled()) << "the crowd waits for the destruction to play";

  // The destruction clip lets the crowd run on.
  ASSERT_TRUE(StepUntil([&] { return ball->IsGameEnabled(); }, 3.0f));
  // Input and regrouping were both switched off by the approach; the end of the fight has to give
  // both back.
  EXPECT_TRUE(ball->IsInputEnabled());
  EXPECT_TRUE(ball->GroupDisplayer()->CanRegroup());
  EXPECT_EQ(camera->follows, 1);
  EXPECT_EQ(barricade->Hp(), 0) << "hits still landing lower nothing";
  // From here on the barricade and its bar are gone, so their raw pointers must not be used below
  // this step.
  StepFor(0.5f);
  EXPECT_FALSE(object) << "gone after its destroy delay";
  const float x = ball->transform()->position().x;
  StepFor(1.0f);
  EXPECT_LT(ball->transform()->position().x, x - 5.0f) << "running again";
  for (ZombieGroupObject* member : Members(ball)) EXPECT_TRUE(member->IsMove());
  EXPECT_EQ(ball->BallsAmmount(), 2);
}

TEST_F(BarricadeRunTest, AMemberArrivingAfterTheDestructionIsIgnored) {
  PlayerBall* ball = MakePlayer(3, false);
  BarricadeObstacle* barricade = PlaceBarricade(2, -25.0f);
  // One step lets the barricade wake before it is hit directly.
  Step();
  barricade->ReceiveAttackDamage();
  barricade->ReceiveAttackDamage();
  ASSERT_EQ(barricade->Hp(), 0);
  ASSERT_FALSE(barricade->IsInteractable());
  barricade->ReceiveAttackDamage();
  EXPECT_EQ(barricade->Hp(), 0) << "never below 0";

  ZombieGroupObject* late = Members(ball).front();
  // The member is set moving first, so the checks below show that the arrival left it alone, not
  // that it had never moved.
  late->StartMove();
  const auto lastTrigger = late->LastTriggerName();
  barricade->OnObjectEnterAttackArea(late);
  EXPECT_TRUE(late->IsMove()) << "not frozen";
  EXPECT_TRUE(late->CanMoveToCenter());
  EXPECT_EQ(late->LastTriggerName(), lastTrigger) << "no attack";
}

TEST_F(BarricadeRunTest, AFighterShotDeadHitsNoMore) {
  PlayerBall* ball = MakePlayer(2, false);
  // 100 hit points are far more than this fight can use up, so every change in the count comes
  // from a living fighter.
  BarricadeObstacle* barricade = PlaceBarricade(100, -25.0f);
  Step();
  std::vector<ZombieGroupObject*> members = Members(ball);
  ASSERT_EQ(members.size(), 2u);
  for (ZombieGroupObject* member : members) barricade->OnObjectEnterAttackArea(member);
  EXPECT_EQ(barricade->Hp(), 98) << "both hit at once";
  members[0]->DestroyObject();  // shot while it fights
  // The survivor alone takes 98 to 96; if the dead member still hit, the count would be 94.
  StepFor(3.1f);                // two more hits of the living one, at 1.5 s and 3.0 s
  EXPECT_EQ(barricade->Hp(), 96);
  members[1]->DestroyObject();
  // Long enough for two more rounds, so a hit from either dead member would show.
  StepFor(3.1f);
  EXPECT_EQ(barricade->Hp(), 96) << "no living fighter, no damage";
}

TEST_F(BarricadeRunTest, ShotsKillOneMemberOnlyOnceTheCrowdIsEngaged) {
  PlayerBall* ball = MakePlayer(6);
  BarricadeObstacle* barricade = PlaceBarricade(50, -25.0f);
  Step();
  // With no soldiers wired, calling the handler by hand gives exactly one shot at a chosen moment.
  barricade->OnSoldierShotHandler();
  EXPECT_EQ(ball->BallsAmmount(), 6) << "shots before the crowd engages are harmless";

  ASSERT_TRUE(StepUntil([&] { return barricade->WasTriggered(); }));
  barricade->OnSoldierShotHandler();
  EXPECT_EQ(ball->BallsAmmount(), 5);
  EXPECT_EQ(ball->GroupDisplayer()->SpawnedObjects().size(), 5u);
  // Comparing the whole map also shows that no other cause took a member.
  EXPECT_EQ(ball->Losses(), (std::map<std::string, int>{{"barricade", 1}})) << "the shot is what killed";

  ball->SubstractBalls(5);
  ASSERT_TRUE(ball->GroupDisplayer()->SpawnedObjects().empty());
  // With no members to choose from, the shot must leave the count at 0 instead of taking it to -1.
  barricade->OnSoldierShotHandler();  // nobody left to hit
  EXPECT_EQ(ball->BallsAmmount(), 0);
}

TEST_F(BarricadeRunTest, ASecondTouchStartsNothingNew) {
  // Thirty members make further touches likely, and 200 hit points keep the barricade standing
  // while they come.
  PlayerBall* ball = MakePlayer(30);
  BarricadeObstacle* barricade = PlaceBarricade(200, -25.0f);
  ASSERT_TRUE(StepUntil([&] { return barricade->WasTriggered(); }));
  // Undo what the approach did; a new approach would do it again.
  ball->SetInputEnabled(true);
  ball->GroupDisplayer()->SetCanRegroup(true);
  int touches = 0;
  // Subscribed after the first touch, so only later ones are counted.
  sw::ScopedConnection seen = barricade->OnZombieEnter().Subscribe([&](ZombieGroupObject*) { ++touches; });
  ASSERT_TRUE(StepUntil([&] { return !ball->IsGameEnabled(); }));
  // Without at least one later touch, the checks below would prove nothing.
  EXPECT_GT(touches, 0) << "more members touched the barricade";
  EXPECT_TRUE(ball->IsInputEnabled());
  EXPECT_TRUE(ball->GroupDisplayer()->CanRegroup());
  EXPECT_EQ(camera->zooms, 1) << "one stop, one zoom";
}

TEST_F(BarricadeRunTest, ACrowdThatDiesInTheFightLosesTheLevel) {
  auto* flow = sw::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
  std::vector<std::string> failures;
  sw::ScopedConnection failed =
      flow->OnLvlFailDetail.Subscribe([&](std::string source) { failures.push_back(source); });
  auto* players = sw::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
  PlayerBall* ball = MakePlayer(4, true, players);
  // Even without losses, four members would need 25 rounds for 100 hit points, the last 36 s after
  // the first, so within the 30 s limit the soldiers must win.
  BarricadeObstacle* barricade = PlaceBarricade(100, -25.0f, true);
  sw::Ref<sw::GameObject> object = barricade->gameObject();
  ASSERT_TRUE(StepUntil([&] { return ball->BallsAmmount() == 0; }, 30.0f));
  EXPECT_EQ(failures, std::vector<std::string>{"fail"}) << "the player manager fails the level";
  StepFor(3.0f);  // the soldiers keep shooting at nobody
  // The crowd stays at 0 while the shooting goes on, and that must not report the failure a second
  // time.
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_TRUE(object) << "the barricade stays";
  EXPECT_GT(barricade->Hp(), 0);
  EXPECT_FALSE(ball->IsGameEnabled()) << "the crowd never runs on";
  EXPECT_EQ(camera->follows, 0);
}

TEST_F(BarricadeRunTest, ACrowdRunsDownABarricadeSegmentAndWinsThrough) {
  PlayerBall* ball = MakePlayer(25);
  sw::GameObject* segment = sw::Templates::Spawn("Segment_Barricade_10");
  ASSERT_NE(segment, nullptr);
  segment->transform()->SetPosition({5.0f, 0.0f, 0.0f});
  BarricadeObstacle* barricade = segment->GetComponentInChildren<BarricadeObstacle>();
  ASSERT_NE(barricade, nullptr);
  ASSERT_EQ(barricade->soldiers.size(), 2u);
  sw::Ref<sw::GameObject> object = barricade->gameObject();
  // Copied as a number because the condition below is still evaluated after the barricade has been
  // destroyed.
  const float barricadeX = barricade->transform()->position().x;

  ASSERT_TRUE(StepUntil([&] { return ball->transform()->position().x < barricadeX - 10.0f; }, 40.0f))
      << "the crowd gets past the barricade";
  EXPECT_FALSE(object);
  EXPECT_GT(ball->BallsAmmount(), 0);
  EXPECT_LT(ball->BallsAmmount(), 25) << "the soldiers hit some";
  // The count and the list of spawned members have to agree after hits, losses and regrouping.
  EXPECT_EQ(ball->GroupDisplayer()->SpawnedObjects().size(), static_cast<size_t>(ball->BallsAmmount()));
  EXPECT_TRUE(ball->IsGameEnabled());
  EXPECT_EQ(camera->zooms, 1);
  EXPECT_EQ(camera->follows, 1);
}

}  // namespace
