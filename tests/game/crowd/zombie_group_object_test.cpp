// The crowd member: skins from the owned ones, animation triggers, the attack
// loop, and death.
#include "game/crowd/zombie_group_object.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/core/game_object.h"
#include "game/progress/wallet_owner.h"
#include "game/skins/units_manager.h"
#include "tests/game/crowd/crowd_test_support.h"

namespace {

// Hands out its own default-constructed wallet through IWalletOwner, so a test can ask
// UnitsManager which skins exactly that wallet makes available.
class WalletHolder : public sw::Component, public IWalletOwner {
 public:
  PlayerWallet& Wallet() override { return wallet_; }

 private:
  PlayerWallet wallet_;
};

class ZombieGroupObjectTest : public crowd_test::CrowdTest {
 protected:
  // Runs after the base set-up and creates the wallet owner before units->Initialize(), so a
  // wallet is already in the scene when the skins are set up.
  void SetUp() override {
    CrowdTest::SetUp();
    owner = sw::GameObject::Create("PlayerManager")->AddComponent<WalletHolder>();
    units = sw::GameObject::Create("UnitsManager")->AddComponent<UnitsManager>();
    units->Initialize();
  }

  // Returns a snapshot: null refs and other types fail the cast and are dropped, and later deaths
  // or additions change the displayer's list but not this vector.
  static std::vector<ZombieGroupObject*> Members(PlayerBall* ball) {
    std::vector<ZombieGroupObject*> out;
    for (auto& ref : ball->GroupDisplayer()->SpawnedObjects())
      if (auto* m = dynamic_cast<ZombieGroupObject*>(ref.Get())) out.push_back(m);
    return out;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  WalletHolder* owner = nullptr;
  UnitsManager* units = nullptr;
};

TEST_F(ZombieGroupObjectTest, MembersBeforeTheStartWearOwnedSkinsAndStayIdle) {
  PlayerBall* ball = MakePlayer({.ballsAmmount = 30});
  Frames(30);
  // Only the red channel is kept, scaled by 1000 and cut to an int; both sides use the same
  // arithmetic, so equal colours give equal keys, while skins sharing a red merge into one.
  std::set<int> ownedLooks;  // the default skins' body colours, as a fingerprint
  for (const UnitSkinDefinition* skin : units->GetAvailableSkins(owner->Wallet()))
    ownedLooks.insert(static_cast<int>(skin->InGameLook().body.r * 1000));
  ASSERT_FALSE(ownedLooks.empty());
  std::set<int> worn;
  for (ZombieGroupObject* member : Members(ball)) {
    auto* rig = member->TargetLodRenderer()->gameObject()->GetComponent<sw::HumanoidRig>();
    ASSERT_NE(rig, nullptr);
    const int look = static_cast<int>(rig->look.body.r * 1000);
    EXPECT_TRUE(ownedLooks.count(look)) << "a member wears a skin the player does not own";
    worn.insert(look);
    EXPECT_TRUE(member->CurrentAnimator()->IsInState(sw::kHumanoidIdle));
  }
  // Also fails when Members() returns nothing, a case in which the loop above would pass without
  // checking anything.
  EXPECT_GT(worn.size(), 1u) << "30 members all drew the same skin";
}

TEST_F(ZombieGroupObjectTest, StartMoveRunsAndAMemberAddedWhileRunningRunsAtOnce) {
  PlayerBall* ball = MakePlayer({.ballsAmmount = 3});
  ball->StartMove();
  Frames(10);
  for (ZombieGroupObject* member : Members(ball)) EXPECT_TRUE(member->CurrentAnimator()->IsInState(sw::kHumanoidRun));
  ball->AddBalls(1);
  // Relies on a new member being appended at the end of the spawned list.
  ZombieGroupObject* added = Members(ball).back();
  // No frame has run since AddBalls, so the trigger must have been set during that call; the
  // animator state is checked only after the frames below.
  EXPECT_EQ(added->LastTriggerName(), sw::kHumanoidRun);
  Frames(2);
  EXPECT_TRUE(added->CurrentAnimator()->IsInState(sw::kHumanoidRun));
}

TEST_F(ZombieGroupObjectTest, ANewTriggerClearsTheUnconsumedOne) {
  PlayerBall* ball = MakePlayer({.ballsAmmount = 1});
  ZombieGroupObject* member = Members(ball).front();
  member->PlayRunAnimation();
  member->PlayVictorykAnimation();  // same frame: Run was never taken
  EXPECT_FALSE(member->CurrentAnimator()->IsTriggerSet(sw::kHumanoidRun));
  Frames(3);
  EXPECT_TRUE(member->CurrentAnimator()->IsInState(sw::kHumanoidVictory));
}

TEST_F(ZombieGroupObjectTest, ASecondAttackRestartsTheLoopAndTheFirstNeverHitsAgain) {
  PlayerBall* ball = MakePlayer({.ballsAmmount = 1});
  ZombieGroupObject* member = Members(ball).front();
  member->Freez();
  sw::GameObject* target = sw::GameObject::Create("Barricade");
  int first = 0, second = 0;
  member->PlayAttackAnimation(target, [&] { ++first; });
  EXPECT_EQ(first, 1) << "the first hit lands at once";
  // Half a second, well short of the 1.5 s interval, so the first loop still has a hit pending
  // when the second attack replaces it.
  Frames(30);
  member->PlayAttackAnimation(target, [&] { ++second; });
  EXPECT_EQ(second, 1);
  Frames(60 * 4);  // four seconds at 1.5 s a hit: hits at 1.5 and 3.0 (plus a frame each)
  EXPECT_EQ(first, 1);
  // One hit at once plus those at 1.5 s and 3.0 s; the next would fall at 4.5 s, past the four
  // seconds run.
  EXPECT_EQ(second, 3);
}

TEST_F(ZombieGroupObjectTest, TheLoopEndsWithTheTargetTheMoveTheBallOrTheMembersDeath) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing and get the member, ball and
    // target as arguments.
    void (*end)(ZombieGroupObject*, PlayerBall*, sw::GameObject*);
  };
  const Case cases[] = {
      {"TargetDestroyed", [](ZombieGroupObject*, PlayerBall*, sw::GameObject* t) { sw::Destroy(t); }},
      {"TargetDeactivated", [](ZombieGroupObject*, PlayerBall*, sw::GameObject* t) { t->SetActive(false); }},
      {"MemberMovesAgain", [](ZombieGroupObject* m, PlayerBall*, sw::GameObject*) { m->StartMove(); }},
      {"BallDied", [](ZombieGroupObject*, PlayerBall* b, sw::GameObject*) { b->SetIsAlive(false); }},
      {"MemberDied", [](ZombieGroupObject* m, PlayerBall*, sw::GameObject*) { m->DestroyObject(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerBall* ball = MakePlayer({.ballsAmmount = 1});
    ZombieGroupObject* member = Members(ball).front();
    member->Freez();
    sw::GameObject* target = sw::GameObject::Create("Target");
    int hits = 0;
    member->PlayAttackAnimation(target, [&] { ++hits; });
    // About 0.17 s, so the loop is ended between its immediate hit and the one due at 1.5 s.
    Frames(10);
    c.end(member, ball, target);
    // Long enough for two more hits had the loop survived, so a count of 1 shows that it stopped.
    Frames(60 * 4);
    EXPECT_EQ(hits, 1);
  }
}

TEST_F(ZombieGroupObjectTest, AnAttackWithoutACallbackKeepsTheRunningLoop) {
  PlayerBall* ball = MakePlayer({.ballsAmmount = 1});
  ZombieGroupObject* member = Members(ball).front();
  member->Freez();
  sw::GameObject* target = sw::GameObject::Create("Target");
  int hits = 0;
  member->PlayAttackAnimation(target, [&] { ++hits; });
  member->PlayAttackAnimation(target, nullptr);
  Frames(100);  // 1.67 s
  // The immediate hit plus the one at 1.5 s; had the null callback replaced the loop, the count
  // would have stayed at 1.
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(member->LastTriggerName(), sw::kHumanoidAttack);
}

TEST_F(ZombieGroupObjectTest, DeathsLowerTheCountOnceEachEvenWhenTwoHazardsStrikeAtOnce) {
  PlayerBall* ball = MakePlayer({.ballsAmmount = 10});
  std::vector<int> counts;
  // Declared after counts, so the subscription is dropped before the vector its lambda writes to.
  sw::ScopedConnection seen = ball->OnBallsAmmountChanged.Subscribe([&](int n) { counts.push_back(n); });
  // Taken before any death, so members[1] stays the same member after members[0] leaves the
  // spawned list.
  std::vector<ZombieGroupObject*> members = Members(ball);
  members[0]->DestroyObject();
  members[1]->DestroyObject();
  members[1]->DestroyObject();  // a second hazard in the same physics step
  members[1]->OnEnterHole();
  EXPECT_EQ(ball->BallsAmmount(), 8);
  // One notification per death, 10 to 9 to 8; the repeated calls on members[1] add no entry.
  EXPECT_EQ(counts, (std::vector<int>{9, 8}));
  EXPECT_EQ(ball->GroupDisplayer()->SpawnedObjects().size(), 8u);
  // With 8 members out, the pool holds the rest; a member returned twice would make it one too
  // large.
  EXPECT_EQ(ball->GroupDisplayer()->ObjectsPool().size(), ball->GroupDisplayer()->PoolSize() - 8u);
  EXPECT_FALSE(members[1]->IsAlive());
  ball->AddBalls(2);  // both come back from the pool, alive
  for (ZombieGroupObject* member : Members(ball)) EXPECT_TRUE(member->IsAlive());
  EXPECT_EQ(ball->BallsAmmount(), 10);
}

}  // namespace
