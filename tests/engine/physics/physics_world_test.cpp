/*
 * Drives the physics world through whole engine frames and checks what comes out: the contact
 * hooks and their order, the counters in Physics::stats() and the places bodies end up in. The
 * usual pattern is to place boxes and capsules, step, move a transform, step again and compare the
 * log with an ordered list, so hook order is part of what is pinned down. Hazard and
 * DestroyOnEnter change the world from inside a hook, while PullToCentre and RunCrowd feed the
 * determinism check with a moving crowd. Engine, layers and settings are reached through shared
 * static state, so tests that build several worlds call Engine::Get().Reset() before each one.
 */
#include "engine/physics/physics_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_test_support.h"

namespace sw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Height is left out because the separation checks are about the ground plane: two default
// members, radius 0.25 each, just touch at a planar distance of 0.5.
float PlanarDistance(GameObject* a, GameObject* b) {
  Vector3 d = a->transform()->position() - b->transform()->position();
  return std::sqrt(d.x * d.x + d.z * d.z);
}

// ---- trigger events -----------------------------------------------------

TEST_F(PhysicsTest, TriggerEnterAndExitOncePerPairOnBothSides) {
  GameObject* gate = Box("gate", {0, 0, 5}, {4, 2, 1}, true);
  GameObject* member = Member("m", {0, 0, 0}, 0.25f, true);
  Record(gate);
  Record(member);

  // The gate spans z 4.5 to 5.5 and the capsule reaches only z 0.25, so this step gives a baseline
  // with the pair apart.
  StepPhysics();
  EXPECT_THAT(log.lines, IsEmpty());

  member->transform()->SetPosition({0, 0, 5});
  // Three steps inside the gate must still give a single enter per side; a hook repeated every
  // step would add lines. The gate comes first because it was created first.
  StepPhysics(3);
  EXPECT_THAT(log.lines, ElementsAre("gate trigger-enter m", "m trigger-enter gate"));

  log.Clear();
  member->transform()->SetPosition({0, 0, 9});
  StepPhysics(3);
  EXPECT_THAT(log.lines, ElementsAre("gate trigger-exit m", "m trigger-exit gate"));
}

// Both members cross between the same two steps, so the gate has two new pairs to report at once
// and neither may hide the other.
TEST_F(PhysicsTest, TwoMembersEnteringOneTriggerInTheSameStepBothCount) {
  GameObject* gate = Box("gate", {0, 0, 0}, {4, 2, 1}, true);
  GameObject* a = Member("a", {-1, 0, -5}, 0.25f, true);
  GameObject* b = Member("b", {1, 0, -5}, 0.25f, true);
  Record(gate);
  StepPhysics();
  a->transform()->SetPosition({-1, 0, 0});
  b->transform()->SetPosition({1, 0, 0});
  StepPhysics();
  // Registration order: the gate, then a, then b.
  EXPECT_THAT(log.lines, ElementsAre("gate trigger-enter a", "gate trigger-enter b"));
}

TEST_F(PhysicsTest, ColliderEnabledInsideATriggerGetsAnEnterAtTheNextStep) {
  GameObject* area = Box("area", {0, 0, 0}, {4, 2, 4}, true);
  Record(area);
  GameObject* member = Member("m", {0, 0, 0});
  // Deactivated before the first step, so the overlap already exists when the collider comes back.
  // The enter must then come from the overlap itself, not from any movement.
  member->SetActive(false);
  StepPhysics();
  EXPECT_THAT(log.lines, IsEmpty());
  member->SetActive(true);
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("area trigger-enter m"));
}

TEST_F(PhysicsTest, ExitsComeBeforeEntersWhenMovingBetweenTriggers) {
  GameObject* first = Box("first", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* second = Box("second", {0, 0, 5}, {2, 2, 2}, true);
  GameObject* m = Member("m", {0, 0, 0}, 0.25f, true);
  (void)first;
  (void)second;
  Record(m);
  StepPhysics();
  // Drops the enter for the first trigger, so the list below holds only what the single moving
  // step raised.
  log.Clear();
  m->transform()->SetPosition({0, 0, 5});
  StepPhysics();
  // Both hooks come from one step, and the ordered matcher fails if the enter is logged before the
  // exit.
  EXPECT_THAT(log.lines, ElementsAre("m trigger-exit first", "m trigger-enter second"));
}

TEST_F(PhysicsTest, StaticCollidersNeverReportAgainstEachOther) {
  // The boxes overlap from x -0.5 to 1 and one is a trigger, so only the lack of a Rigidbody on
  // either side keeps the pair silent.
  Record(Box("a", {0, 0, 0}, {2, 2, 2}, true));
  Record(Box("b", {0.5f, 0, 0}, {2, 2, 2}, false));
  StepPhysics(2);
  EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(PhysicsTest, ShapesMeetOnlyWhereTheirHeightRangesOverlap) {
  Record(Box("floor-step", {0, -1, 0}, {4, 1, 4}, true));  // spans y -1 .. 0
  GameObject* m = Member("m", {0, 0, 0}, 0.25f, true);     // spans y 0 .. 1
  // The two height ranges share only the plane y = 0, and that bare touch must not count as a
  // trigger overlap.
  StepPhysics();
  EXPECT_THAT(log.lines, IsEmpty());
  // Lowers the capsule to y -0.5 .. 0.5, which gives a real overlap of half a unit.
  m->transform()->SetPosition({0, -0.5f, 0});
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("floor-step trigger-enter m"));
}

// The collider sits on the child and the Rigidbody on its parent. One overlap must be logged by
// both objects, the collider's own object first.
TEST_F(PhysicsTest, ContactsReachComponentsOfTheBodyObjectForChildColliders) {
  GameObject* body = GameObject::Create("body");
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* child = GameObject::Create("child", body->transform());
  child->AddComponent<SphereCollider>()->SetRadius(0.5f);
  // Lifts the sphere to y 0 .. 1, inside the height range 0 .. 2 of the area it will be moved
  // into.
  child->transform()->SetLocalPosition({0, 0.5f, 0});
  Record(body);
  Record(child);
  GameObject* area = Box("area", {0, 0, 5}, {2, 2, 2}, true);
  (void)area;
  EXPECT_EQ(child->GetComponent<SphereCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
  StepPhysics();
  body->transform()->SetPosition({0, 0, 5});
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("child trigger-enter area", "body trigger-enter area"));
}

// ---- ending contacts: disable, destroy, hooks that change the world -------

TEST_F(PhysicsTest, DisablingAColliderInsideEndsItsContactsWithoutHooks) {
  GameObject* area = Box("area", {0, 0, 0}, {4, 2, 4}, true);
  GameObject* m = Member("m", {0, 0, 0}, 0.25f, true);
  Record(area);
  Record(m);
  StepPhysics();
  // One line per side shows that the contact existed; without it the silence checked below would
  // prove nothing.
  ASSERT_EQ(log.lines.size(), 2u);
  log.Clear();

  m->GetComponent<CapsuleCollider>()->SetEnabled(false);
  StepPhysics(2);
  EXPECT_THAT(log.lines, IsEmpty());
  // The pair must be gone from the world, not merely muted.
  EXPECT_EQ(Physics::stats().contacts, 0);

  // The collider never left the area, yet enabling it again counts as a fresh contact with an
  // enter on both sides.
  m->GetComponent<CapsuleCollider>()->SetEnabled(true);
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("area trigger-enter m", "m trigger-enter area"));
}

TEST_F(PhysicsTest, DestroyedObjectLeavesTheWorldWithoutHooks) {
  GameObject* area = Box("area", {0, 0, 0}, {4, 2, 4}, true);
  Record(area);
  GameObject* m = Member("m", {0, 0, 0}, 0.25f, true);
  StepPhysics();
  log.Clear();
  Destroy(m);
  StepPhysics(3);
  EXPECT_THAT(log.lines, IsEmpty());
  // Only the area's collider is left.
  EXPECT_EQ(Physics::stats().colliders, 1);
}

// Kills (deactivates) or destroys the member it touches first.
class Hazard : public Component {
 public:
  enum class Action { Deactivate, Destroy };
  Hazard(Action action, std::vector<std::string>* hits) : action_(action), hits_(hits) {}

 protected:
  void OnTriggerEnter(Collider* other) override {
    // The names are written down before the action, so the line does not depend on what
    // deactivating or destroying does to the other object.
    hits_->push_back(gameObject()->name() + " hits " + other->gameObject()->name());
    if (action_ == Action::Deactivate)
      other->gameObject()->SetActive(false);
    else
      Destroy(other->gameObject());
  }

 private:
  Action action_;
  // Borrowed from the test, which must keep the vector alive while steps can still call the hook.
  std::vector<std::string>* hits_;
};

TEST_F(PhysicsTest, MemberKilledByOneHookGetsNoFurtherContactsThatStep) {
  // Runs the same scene for both ways of losing a member, since an inactive object and a destroyed
  // one must both drop out of the rest of the step.
  for (Hazard::Action action : {Hazard::Action::Deactivate, Hazard::Action::Destroy}) {
    Engine::Get().Reset();
    std::vector<std::string> hits;
    // Spikes cover x -1 .. 0 and the hole 0 .. 1, so a capsule of radius 0.25 at x = 0 reaches a
    // quarter unit into each.
    GameObject* spikes = Box("spikes", {-0.5f, 0, 0}, {1, 1, 1}, true);
    GameObject* hole = Box("hole", {0.5f, 0, 0}, {1, 1, 1}, true);
    spikes->AddComponent<Hazard>(action, &hits);
    hole->AddComponent<Hazard>(action, &hits);
    GameObject* m = Member("m", {0, 0, 5}, 0.25f, true);
    StepPhysics();
    m->transform()->SetPosition({0, 0, 0});  // touches both
    StepPhysics(2);
    // The spikes were created first and act first; the hole's contact with the same member, found
    // in the same step, must then be skipped.
    EXPECT_THAT(hits, ElementsAre("spikes hits m")) << "action " << static_cast<int>(action);
  }
}

// Destroys another object from inside its own contact hook.
class DestroyOnEnter : public Component {
 public:
  explicit DestroyOnEnter(Ref<GameObject> victim) : victim_(victim) {}

 protected:
  void OnTriggerEnter(Collider*) override {
    // Takes effect while the step is still handing out hooks, so contacts already found for the
    // victim must not be delivered afterwards. The check covers a hook that runs again once the
    // victim is gone.
    if (victim_) DestroyImmediate(victim_.Get());
  }

 private:
  Ref<GameObject> victim_;
};

TEST_F(PhysicsTest, ObjectDestroyedImmediatelyByAnEarlierHookIsSkipped) {
  GameObject* area = Box("area", {0, 0, 0}, {4, 2, 4}, true);
  Record(area);
  GameObject* a = Member("a", {0, 0, 9}, 0.25f, true);
  GameObject* b = Member("b", {1, 0, 9}, 0.25f, true);
  a->AddComponent<DestroyOnEnter>(b);
  StepPhysics();
  a->transform()->SetPosition({-1, 0, 0});
  b->transform()->SetPosition({1, 0, 0});
  StepPhysics(2);
  // The area logs a, then a's own hook destroys b, and the area's enter for b must not follow even
  // though b overlapped it in that step.
  EXPECT_THAT(log.lines, ElementsAre("area trigger-enter a"));
  // The area and a remain.
  EXPECT_EQ(Physics::stats().colliders, 2);
}

// ---- layers -------------------------------------------------------------

TEST_F(PhysicsTest, IgnoredLayersNeitherReportNorPush) {
  ASSERT_TRUE(Layers::SetLayerName(8, "Members"));
  ASSERT_TRUE(Layers::SetLayerName(9, "Walls"));
  Physics::IgnoreLayerCollision(8, 9);
  // The member starts at the very centre of this wall, so any push at all would show in the exact
  // position check.
  GameObject* wall = Box("wall", {0, 0, 0}, {2, 2, 2}, false);
  wall->SetLayer(9);
  GameObject* m = Member("m", {0, 0, 0});
  m->SetLayer(8);
  Record(wall);
  StepPhysics(3);
  EXPECT_THAT(log.lines, IsEmpty());
  EXPECT_EQ(m->transform()->position(), Vector3(0, 0, 0));

  // Passing false lifts the ignore. The pair already overlaps, so the next step must both report
  // it and push the member out.
  Physics::IgnoreLayerCollision(8, 9, false);
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("wall collision-enter m"));
  // Half the wall's width plus the capsule radius, 1.25, less a small tolerance.
  EXPECT_GE(PlanarDistance(m, wall), 1.0f + 0.25f - 1e-3f);
}

TEST_F(PhysicsTest, LayersWithoutCollisionEventsStillPushAndSeeTriggers) {
  // The crowd's members: no hooks for bumping into each other, but pushed
  // apart, still reported by gates and against other layers.
  Physics::SetLayerCollisionEvents(8, 8, false);
  EXPECT_FALSE(Layers::GetLayerCollisionEvents(8, 8));
  // Layer 0 is the default one, on which the wall and the gate stay; only the pair 8 with 8 is
  // muted.
  EXPECT_TRUE(Layers::GetLayerCollisionEvents(8, 0));
  GameObject* a = Member("a", {0, 0, 0});
  GameObject* b = Member("b", {0.2f, 0, 0});
  // Its face is at x = -0.1. Member a reaches to -0.25 and overlaps it, while b starts at -0.05
  // and just misses, so only a may log the wall.
  GameObject* wall = Box("wall", {-0.6f, 0, 0}, {1, 2, 1}, false);
  GameObject* gate = Box("gate", {5, 0, 0}, {1, 2, 1}, true);
  for (GameObject* go : {a, b}) go->SetLayer(8);
  Record(a);
  Record(b);
  StepPhysics();
  EXPECT_THAT(log.lines, UnorderedElementsAre("a collision-enter wall"));
  EXPECT_GE(PlanarDistance(a, b), 0.5f - 1e-3f);
  // The two are a with b and a with the wall.
  EXPECT_EQ(Physics::stats().contacts, 2);  // still counted as touching

  log.Clear();
  b->transform()->SetPosition({5, 0, 0});
  StepPhysics();
  // Moving b away also ends its contact with a, and the single line shows that the muted pair
  // raises no exit either.
  EXPECT_THAT(log.lines, ElementsAre("b trigger-enter gate"));

  Engine::Get().Reset();  // back to the default: every layer reports
  EXPECT_TRUE(Layers::GetLayerCollisionEvents(8, 8));
  (void)wall;
  (void)gate;
}

// A plain TEST without the engine fixture, so it resets the shared layer table itself, before and
// after.
TEST(Layers, NamesMasksAndMatrix) {
  Layers::ResetToDefaults();
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Members"), -1);
  EXPECT_TRUE(Layers::SetLayerName(3, "Members"));
  EXPECT_TRUE(Layers::SetLayerName(4, "Triggers"));
  EXPECT_EQ(Layers::LayerToName(3), "Members");
  // An unknown name adds no bit: the mask is 8 | 16 = 24.
  EXPECT_EQ(Layers::GetMask({"Members", "Triggers", "Unknown"}), (1u << 3) | (1u << 4));
  {
    // Catches the messages of the two refused calls so they can be counted; each refusal must log
    // exactly one entry.
    ScopedLogCapture capture;
    EXPECT_FALSE(Layers::SetLayerName(5, "Members"));  // taken
    EXPECT_FALSE(Layers::SetLayerName(32, "Far"));     // out of range
    EXPECT_EQ(capture.sink().entries.size(), 2u);
    EXPECT_TRUE(capture.Contains("already layer 3"));
  }
  Layers::IgnoreLayerCollision(3, 4);
  // Set as (3, 4) and read as (4, 3), because the matrix must be symmetric.
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(4, 3));
  // Ignoring layer 4 clears only that bit; layer 3 still collides with itself.
  EXPECT_EQ(Layers::CollisionMask(3) & (1u << 4), 0u);
  EXPECT_NE(Layers::CollisionMask(3) & (1u << 3), 0u);
  Layers::ResetToDefaults();
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(3, 4));
  EXPECT_EQ(Layers::NameToLayer("Members"), -1);
}

// ---- separation and solid contacts ----------------------------------------

TEST_F(PhysicsTest, OverlappingBodiesArePushedApartByMass) {
  struct Case {
    float massA, massB;
    // Equals massB / (massA + massB): with masses 1 and 3 the lighter body takes 3/4.
    float shareA;  // part of the push that a takes
  };
  for (Case c : {Case{1, 1, 0.5f}, Case{1, 3, 0.75f}}) {
    Engine::Get().Reset();
    GameObject* a = Member("a", {0, 0, 0});
    GameObject* b = Member("b", {0.1f, 0, 0});
    a->GetComponent<Rigidbody>()->SetMass(c.massA);
    b->GetComponent<Rigidbody>()->SetMass(c.massB);
    StepPhysics();
    EXPECT_NEAR(PlanarDistance(a, b), 0.5f, 1e-4f);
    // The members start 0.1 apart and need 0.5, so the push totals 0.4: a moves 0.2 with equal
    // masses and 0.3 against mass 3.
    EXPECT_NEAR(-a->transform()->position().x, 0.4f * c.shareA, 1e-4f) << c.massB;
    // The push must stay in the ground plane.
    EXPECT_FLOAT_EQ(a->transform()->position().y, 0.0f);
  }
}

TEST_F(PhysicsTest, CoincidentBodiesSpreadOutUntilNoneOverlap) {
  std::vector<GameObject*> crowd;
  // All twelve share one centre, so no direction between two of them can be derived from their
  // positions; the solver still has to separate them.
  for (int i = 0; i < 12; ++i) crowd.push_back(Member(Numbered("m", i), {3, 0, 3}));
  StepPhysics(30);
  for (size_t i = 0; i < crowd.size(); ++i)
    for (size_t j = i + 1; j < crowd.size(); ++j)
      EXPECT_GE(PlanarDistance(crowd[i], crowd[j]), 0.5f - 2e-3f) << i << " " << j;
}

TEST_F(PhysicsTest, PackedCrowdSpreadsOutWithinEightStepsWithoutFlingingAnyone) {
  // Twice as many members as fit the disc: the separation has to carry the
  // pushes from the middle out to the edge.
  Random random(7);
  std::vector<GameObject*> crowd;
  const int count = 300;
  // Circles of radius 0.25 have the combined area of a disc of radius 0.25 * sqrt(count). Halving
  // the count halves the disc's area, giving about 3.06 for 300 members.
  const float disc = 0.25f * std::sqrt(count / 2.0f);
  for (int i = 0; i < count; ++i) {
    // The square root spreads the members evenly over the disc's area; a plain random radius would
    // bunch them in the middle.
    float r = disc * std::sqrt(random.Range(0.0f, 1.0f)), a = random.Range(0.0f, 6.2831853f);
    crowd.push_back(Member(Numbered("m", i), {5 + r * std::cos(a), 0, r * std::sin(a)}));
  }
  StepPhysics(8);  // 0.16 s
  float deepest = 0, farthest = 0;
  Vector3 centre;
  for (size_t i = 0; i < crowd.size(); ++i) {
    centre += crowd[i]->transform()->position() / static_cast<float>(count);
    for (size_t j = i + 1; j < crowd.size(); ++j)
      deepest = std::max(deepest, 0.5f - PlanarDistance(crowd[i], crowd[j]));
  }
  // Needs its own loop, since the centre is only complete once every member has been added.
  for (GameObject* m : crowd) farthest = std::max(farthest, (m->transform()->position() - centre).magnitude());
  EXPECT_LT(deepest, 0.01f);
  // Loosely packed, the crowd fits in a disc about 1.3 times as wide as the
  // tight one; nobody is thrown clear of it.
  EXPECT_LT(farthest, 0.25f * std::sqrt(count / 0.9f) * 1.3f);
  // Pushes between bodies of equal mass balance out, so the crowd must open around the place where
  // it was spawned and not drift.
  EXPECT_NEAR(centre.x, 5.0f, 0.1f);
  EXPECT_NEAR(centre.z, 0.0f, 0.1f);
}

TEST_F(PhysicsTest, PileSpawnedOnOneSpotOpensOutInAFewStepsHoldingAFewPairsPerMember) {
  // New members are placed within a quarter unit of the crowd's centre: a
  // thousand at once, on their own, all on one point, or into the middle of
  // a packed crowd. The separation must not hold every pair of the pile
  // (half a million), and within three steps nobody overlaps much, nobody
  // is thrown far, and the same inputs give the same places.
  struct Case {
    const char* name;
    int pile;
    float spread;  // 0: every new member on the very centre
    int crowd;     // members already standing packed around it
  };
  // Builds one case from scratch, runs three steps and returns the final places in creation order.
  // The largest pair count goes out through mostPairs.
  auto run = [&](const Case& c, int& mostPairs) {
    Engine::Get().Reset();
    // The seed is fixed inside the lambda, so a second call with the same case draws the same
    // places; the comparison at the end depends on it.
    Random random(11);
    std::vector<GameObject*> members;
    // Radius of the standing crowd's disc: 600 members give 0.25 * sqrt(750), about 6.85. It is 0
    // when there is no crowd, and the loop below then adds nobody.
    const float packed = 0.25f * std::sqrt(static_cast<float>(c.crowd) / 0.8f);
    for (int i = 0; i < c.crowd; ++i) {
      const float r = packed * std::sqrt(random.Range(0.0f, 1.0f)), a = random.Range(0.0f, 6.2831853f);
      members.push_back(Member(Numbered("c", i), {5 + r * std::cos(a), 0, r * std::sin(a)}));
    }
    for (int i = 0; i < c.pile; ++i) {
      // A spread of 0 collapses every sample to the same point. The y part is dropped below so
      // that all members stand on the ground.
      const Vector3 p = random.InsideUnitSphere() * c.spread;
      members.push_back(Member(Numbered("p", i), {5 + p.x, 0, p.z}));
    }
    mostPairs = 0;
    for (int step = 0; step < 3; ++step) {
      StepPhysics();
      // Read after every step, because the peak may come in any of the three.
      mostPairs = std::max(mostPairs, Physics::stats().solverPairs);
    }
    std::vector<Vector3> places;
    for (GameObject* m : members) places.push_back(m->transform()->position());
    return places;
  };
  for (const Case& c :
       {Case{"alone", 1000, 0.25f, 0}, Case{"on one point", 1000, 0.0f, 0}, Case{"into a crowd", 600, 0.25f, 600}}) {
    int mostPairs = 0;
    const std::vector<Vector3> places = run(c, mostPairs);
    const int count = static_cast<int>(places.size());
    // For 1000 members the limit is 6000 pairs, against 499,500 if every pair were held.
    EXPECT_LT(mostPairs, 6 * count) << c.name;
    float deepest = 0, farthest = 0;
    Vector3 centre;
    for (size_t i = 0; i < places.size(); ++i) {
      centre += places[i] / static_cast<float>(count);
      for (size_t j = i + 1; j < places.size(); ++j) {
        const float dx = places[i].x - places[j].x, dz = places[i].z - places[j].z;
        deepest = std::max(deepest, 0.5f - std::sqrt(dx * dx + dz * dz));
      }
    }
    for (const Vector3& p : places) farthest = std::max(farthest, (p - centre).magnitude());
    EXPECT_LT(deepest, 0.05f) << c.name;
    EXPECT_LT(farthest, 0.25f * std::sqrt(count / 0.9f) * 1.5f) << c.name;
    EXPECT_NEAR(centre.x, 5.0f, 0.2f) << c.name;
    EXPECT_NEAR(centre.z, 0.0f, 0.2f) << c.name;
    int again = 0;
    // Exact equality, not a tolerance: positions must repeat to the last bit of precision.
    EXPECT_EQ(run(c, again), places) << c.name;
  }
}

TEST_F(PhysicsTest, RowPressedIntoAWallIsPushedOffIt) {
  // A wall face at x = 0 (or, mirrored, at x = 0 facing the other way) and
  // five members squeezed into it and each other: the wall holds at once,
  // and within two steps the row has spread away from it.
  for (float side : {1.0f, -1.0f}) {
    Engine::Get().Reset();
    // Centred one half width behind x = 0, so the face the row is pressed against lies at x = 0
    // for either side.
    Box("wall", {-1 * side, 0, 0}, {2, 2, 2}, false);
    std::vector<GameObject*> row;
    // Centres lie at 0.1, 0.4, 0.7, 1.0 and 1.3: 0.3 apart where 0.5 is needed, with the first one
    // 0.15 into the wall.
    for (int i = 0; i < 5; ++i)
      row.push_back(Member(Numbered("m", i), {side * (0.1f + 0.3f * static_cast<float>(i)), 0, 0}));
    for (int step = 1; step <= 2; ++step) {
      StepPhysics();
      // Multiplying by side lets one check serve both directions. It runs after the first step
      // too, as the wall may not give way while the row is still spreading.
      for (GameObject* m : row) EXPECT_GE(side * m->transform()->position().x, 0.25f - 1e-3f) << side << " " << step;
    }
    for (size_t i = 0; i + 1 < row.size(); ++i)
      EXPECT_GE(PlanarDistance(row[i], row[i + 1]), 0.5f - 1e-3f) << side << " " << i;
  }
}

TEST_F(PhysicsTest, BodyAtNoFinitePlaceLeavesTheOthersAlone) {
  // A game fault may put a member at NaN or infinity: the step goes on and
  // the rest of the crowd is still kept apart.
  GameObject* a = Member("a", {0, 0, 0});
  GameObject* b = Member("b", {0.1f, 0, 0});
  // The two lost members stay in the world during the steps, so their values could spread to a and
  // b through the shared solver.
  Member("lost", {std::numeric_limits<float>::quiet_NaN(), 0, 0});
  Member("far", {std::numeric_limits<float>::infinity(), 0, 0});
  StepPhysics(2);
  EXPECT_NEAR(PlanarDistance(a, b), 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, DynamicBodyIsPushedOutOfSolidBoxesNotTriggers) {
  GameObject* wall = Box("wall", {0, 0, 0}, {2, 2, 2}, false);
  wall->transform()->SetEulerAngles({0, 45, 0});
  GameObject* pushed = Member("pushed", {0.2f, 0, 0.1f});
  Box("area", {10, 0, 0}, {2, 2, 2}, true);
  // Stands at the middle of the trigger box, so the exact position check below shows that triggers
  // do not push.
  GameObject* free = Member("free", {10, 0, 0});
  StepPhysics();
  // Out of the turned box: the centre is at least radius away from it.
  Vector3 p = pushed->transform()->position();
  float c = std::cos(45 * kDeg2Rad), s = std::sin(45 * kDeg2Rad);
  // Undoes the wall's 45 degree turn, so the distance can be measured against faces at 1 on each
  // local axis.
  float lx = p.x * c - p.z * s, lz = p.x * s + p.z * c;
  // The larger of the two face distances: negative while the centre is inside the box, and equal
  // to the radius when the capsule rests on a face.
  float outside = std::max(std::fabs(lx) - 1.0f, std::fabs(lz) - 1.0f);
  EXPECT_NEAR(outside, 0.25f, 1e-3f);
  EXPECT_EQ(wall->transform()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(free->transform()->position(), Vector3(10, 0, 0));
}

TEST_F(PhysicsTest, KinematicBodyHittingASolidBoxRaisesCollisionEnterAndExit) {
  GameObject* wall = Box("wall", {0, 0, 0}, {1, 2, 1}, false);
  GameObject* ball = Member("ball", {-3, 0, 0}, 0.5f, true);
  Record(wall);
  Record(ball);
  StepPhysics();
  EXPECT_THAT(log.lines, IsEmpty());

  ball->transform()->SetPosition({-0.8f, 0, 0});  // 0.2 into the wall
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("wall collision-enter ball", "ball collision-enter wall"));
  // Each collision hook overwrites lastCollision, and the ball's hook ran after the wall's, as the
  // order above confirms.
  const Collision& seen = log.lastCollision;  // as the ball saw it
  EXPECT_EQ(seen.collider, wall->GetComponent<BoxCollider>());
  EXPECT_EQ(seen.thisCollider, ball->GetComponent<CapsuleCollider>());
  EXPECT_EQ(seen.gameObject, wall);
  // The wall has no body, so there is none to report.
  EXPECT_EQ(seen.rigidbody, nullptr);
  EXPECT_NEAR(seen.normal.x, -1.0f, 1e-5f);  // from the wall toward the ball
  EXPECT_NEAR(seen.point.x, -0.4f, 1e-4f);   // halfway through the overlap -0.5 .. -0.3
  // Negative means overlap; here its size is the depth, 0.2.
  EXPECT_NEAR(seen.separation, -0.2f, 1e-4f);
  EXPECT_EQ(ball->transform()->position(), Vector3(-0.8f, 0, 0));  // kinematic: not pushed

  log.Clear();
  StepPhysics(2);
  EXPECT_THAT(log.lines, IsEmpty());  // staying in contact raises nothing
  ball->transform()->SetPosition({-3, 0, 0});
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("wall collision-exit ball", "ball collision-exit wall"));
}

TEST_F(PhysicsTest, RestingContactLastsWhileBodiesTouch) {
  GameObject* a = Member("a", {0, 0, 0});
  GameObject* b = Member("b", {0.3f, 0, 0});
  Record(a);
  // Starts 0.3 apart, so this step both reports the contact and pushes the pair out to 0.5, where
  // the gap is zero.
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("a collision-enter b"));
  log.Clear();
  StepPhysics(5);  // pushed exactly apart: still touching, no flicker
  EXPECT_THAT(log.lines, IsEmpty());
  b->transform()->SetPosition({2, 0, 0});
  StepPhysics();
  EXPECT_THAT(log.lines, ElementsAre("a collision-exit b"));
}

TEST_F(PhysicsTest, DynamicBodiesMoveByTheirVelocity) {
  GameObject* m = Member("m", {0, 0, 0});
  m->GetComponent<Rigidbody>()->SetVelocity({1, 0, 2});
  GameObject* k = Member("k", {5, 0, 0}, 0.25f, true);
  k->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
  StepPhysics(10);
  // Ten steps of 0.02 s make 0.2 s, so a velocity of (1, 0, 2) moves the body by 0.2 and 0.4.
  EXPECT_NEAR(m->transform()->position().x, 0.2f, 1e-5f);
  EXPECT_NEAR(m->transform()->position().z, 0.4f, 1e-5f);
  // A kinematic body keeps its place even with a velocity set.
  EXPECT_EQ(k->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(PhysicsTest, BodiesUnderATurnedScaledParentAreWrittenBackInWorldSpace) {
  GameObject* container = GameObject::Create("container");
  container->transform()->SetPosition({10, 0, 0});
  container->transform()->SetEulerAngles({0, 90, 0});
  GameObject* a = Member("a", {10, 0, 0});
  GameObject* b = Member("b", {10.1f, 0, 0});
  // Parented after being placed: the checks below count on the members keeping their world
  // positions through the change of parent.
  a->transform()->SetParent(container->transform());
  b->transform()->SetParent(container->transform());
  StepPhysics();
  EXPECT_NEAR(PlanarDistance(a, b), 0.5f, 1e-4f);
  // Equal masses share the push, so the sum of the two x values stays 10 + 10.1. A result stored
  // as if it were local to the container would break this.
  EXPECT_NEAR(a->transform()->position().x + b->transform()->position().x, 20.1f, 1e-4f);
}

// ---- determinism ---------------------------------------------------------

// Pulls its object toward a point every physics step, as the crowd does.
class PullToCentre : public Component {
 public:
  // All members share one target through this pointer, so RunCrowd can steer the whole crowd by
  // changing a single vector, which must outlive the steps.
  explicit PullToCentre(Vector3* centre) : centre_(centre) {}

 protected:
  void FixedUpdate() override {
    Transform* t = transform();
    // Covers at most 0.2 units per step: speed 10 over the 0.02 s step.
    t->SetPosition(Vector3::MoveTowards(t->position(), *centre_, 10.0f * 0.02f));
  }

 private:
  Vector3* centre_;
};

// Runs a seeded crowd after a moving target and folds the outcome into one hash. The trigger spans
// z 5.5 .. 6.5 and the target reaches z 12 in 120 steps, so the crowd is led through it and enter
// and exit events join the mix.
uint64_t RunCrowd(int members, int steps) {
  Engine::Get().Reset();
  Vector3 centre{0, 0, 0};
  Random random(1234);
  GameObject* area = GameObject::Create("area");
  area->transform()->SetPosition({0, 0, 6});
  auto* box = area->AddComponent<BoxCollider>();
  box->SetSize({20, 2, 1});
  box->SetIsTrigger(true);
  std::vector<GameObject*> crowd;
  for (int i = 0; i < members; ++i) {
    GameObject* go = GameObject::Create("m");
    // Braces evaluate their values from left to right, so x is always drawn before z. As plain
    // function arguments the order would be up to the compiler.
    go->transform()->SetPosition({random.Range(-2.0f, 2.0f), 0, random.Range(-2.0f, 2.0f)});
    go->AddComponent<CapsuleCollider>()->SetRadius(0.25f);
    go->AddComponent<Rigidbody>();
    go->AddComponent<PullToCentre>(&centre);
    crowd.push_back(go);
  }
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](float v) {
    uint32_t bits;
    // Copies the raw bits, so even a difference in a float's last bit changes the hash.
    std::memcpy(&bits, &v, 4);
    // Xor, then multiply, makes the result depend on the order of the values; the unsigned
    // overflow wraps and is well defined.
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (int s = 0; s < steps; ++s) {
    // Moved before the tick, so FixedUpdate already pulls toward the new place in that step.
    centre.z += 0.1f;
    Engine::Get().Tick(0.02);
    // Mixing the counters in every step also catches runs that differ on the way but end in the
    // same places.
    mix(static_cast<float>(Physics::stats().contacts));
    mix(static_cast<float>(Physics::stats().events));
  }
  for (GameObject* go : crowd) {
    mix(go->transform()->position().x);
    mix(go->transform()->position().z);
  }
  return hash;
}

TEST_F(PhysicsTest, SameInputsAndStepsGiveTheSameState) {
  uint64_t first = RunCrowd(150, 120);
  uint64_t second = RunCrowd(150, 120);
  EXPECT_EQ(first, second);
  // One extra step must change the hash; otherwise equal hashes above could simply mean that it
  // ignores its input.
  EXPECT_NE(first, RunCrowd(150, 121));
}

TEST_F(PhysicsTest, EngineResetEmptiesTheWorldAndRestoresDefaults) {
  Member("m", {0, 0, 0});
  Physics::settings().solverIterations = 9;
  Layers::SetLayerName(7, "Temp");
  StepPhysics();
  Engine::Get().Reset();
  // Compares with a freshly built PhysicsSettings, so the test still holds if the default
  // iteration count changes.
  EXPECT_EQ(Physics::settings().solverIterations, PhysicsSettings{}.solverIterations);
  EXPECT_EQ(Layers::NameToLayer("Temp"), -1);
  // Steps once more so that the collider count is taken from a step run on the emptied world.
  StepPhysics();
  EXPECT_EQ(Physics::stats().colliders, 0);
}

}  // namespace
}  // namespace sw::test
