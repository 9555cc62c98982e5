/*
 * Drives the crowd displayer of a spawned player ball and checks how members pass between the pool
 * and the group, how physics steps gather them, how a death pauses that pull, and how the group's
 * box follows them. A displayer test calls MakeCrowd before it touches the ball or the displayer,
 * because both pointers are null until then. Members are compared by ID in list order, so the
 * checks cover which member moves as well as how many. The GroupBounds test works on plain numbers
 * and needs no crowd.
 */
#include "game/crowd/new_radial_group_displayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/crowd/group_bounds.h"
#include "tests/game/crowd/crowd_test_support.h"

namespace crowd_test {
namespace {

using sw::Vector3;

class DisplayerTest : public CrowdTest {
 protected:
  // maxBalls is set to poolSize, so the ball's own limit and the number of members coincide.
  // MakeCrowd(3, 8) gives three active members and leaves five pooled.
  void MakeCrowd(int start, int poolSize = 20) {
    content::PlayerTemplateSettings settings;
    settings.ballsAmmount = start;
    settings.poolSize = poolSize;
    settings.maxBalls = poolSize;
    ball = MakePlayer(settings);
    displayer = ball->GroupDisplayer();
  }
  PlayerBall* ball = nullptr;
  NewRadialGroupDisplayer* displayer = nullptr;
};

TEST_F(DisplayerTest, PoolIsFirstInFirstOut) {
  MakeCrowd(0, 8);
  EXPECT_EQ(PoolIds(*displayer), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (auto& m : displayer->ObjectsPool()) EXPECT_FALSE(m->gameObject()->activeSelf());

  // Members leave from the front of the pool and join the end of the group. Removal also takes
  // from the front, so the oldest go first.
  displayer->AddObjectsToGroup(5);
  EXPECT_EQ(SpawnedIds(*displayer), (std::vector<int>{0, 1, 2, 3, 4}));
  for (auto& m : displayer->SpawnedObjects()) EXPECT_TRUE(m->gameObject()->activeInHierarchy());

  displayer->RemoveObjectsFromGroup(2);
  EXPECT_EQ(SpawnedIds(*displayer), (std::vector<int>{2, 3, 4}));
  // 0 and 1 queue behind 5, 6 and 7, which have not been used yet. That is why the next member
  // added is 5 and not 0.
  EXPECT_EQ(PoolIds(*displayer), (std::vector<int>{5, 6, 7, 0, 1}));
  for (auto& m : displayer->ObjectsPool()) EXPECT_FALSE(m->gameObject()->activeSelf());

  displayer->AddObjectsToGroup(1);
  EXPECT_EQ(SpawnedIds(*displayer).back(), 5);
}

TEST_F(DisplayerTest, RemovingMoreOrLessThanThereIs) {
  MakeCrowd(3, 8);
  // Zero and negative counts do nothing, and asking for 10 of 3 stops at an empty group with all 8
  // members pooled again.
  displayer->RemoveObjectsFromGroup(0);
  displayer->RemoveObjectsFromGroup(-2);
  EXPECT_EQ(displayer->SpawnedObjects().size(), 3u);
  displayer->RemoveObjectsFromGroup(10);
  EXPECT_TRUE(displayer->SpawnedObjects().empty());
  EXPECT_EQ(displayer->ObjectsPool().size(), 8u);
}

TEST_F(DisplayerTest, AnEmptyPoolShowsWhatItHasAndWarns) {
  // The capture has to exist before the add that logs the warning.
  sw::ScopedLogCapture capture;
  MakeCrowd(0, 4);
  displayer->AddObjectsToGroup(6);
  EXPECT_EQ(displayer->SpawnedObjects().size(), 4u);
  EXPECT_TRUE(displayer->ObjectsPool().empty());
  EXPECT_TRUE(capture.Contains("pool of 4 is empty"));
}

TEST_F(DisplayerTest, MembersSpawnNearTheCentre) {
  MakeCrowd(10);
  const Vector3 centre = displayer->Parent()->position();
  for (auto& m : displayer->SpawnedObjects())
    EXPECT_LE(Vector3::Distance(m->transform()->position(), centre), 0.25f + 1e-5f);
}

TEST_F(DisplayerTest, CentreSeekingLandsExactlyWithinOneStep) {
  MakeCrowd(1);
  NewRadialGroupObject* m = displayer->SpawnedObjects()[0].Get();
  const Vector3 centre = displayer->Parent()->position();
  // Calling PhysicsStep directly leaves out the push between bodies. One 0.02 step covers 0.2
  // units, as the move from 1.0 to 0.8 below shows, so a member 0.1 away must stop on the centre
  // instead of overshooting.
  m->transform()->SetPosition(centre + Vector3{0.1f, 0, 0});
  m->PhysicsStep(0.02f);
  EXPECT_EQ(m->transform()->position(), centre);
  m->transform()->SetPosition(centre + Vector3{1.0f, 0, 0});
  m->PhysicsStep(0.02f);
  EXPECT_NEAR(m->transform()->position().x, centre.x + 0.8f, 1e-5f);
  m->SetCanMoveToCenter(false);
  m->PhysicsStep(0.02f);
  EXPECT_NEAR(m->transform()->position().x, centre.x + 0.8f, 1e-5f);
}

// Spawned in one small ball, the members are pulled to the centre every
// physics step while their bodies push them apart: a packed blob, not a point.
TEST_F(DisplayerTest, TheCrowdGathersInEveryPhysicsStepAndStaysApart) {
  MakeCrowd(20);
  ball->StartMove();
  StepSeconds(2.0, 0.02);
  // Read after the steps, because the ball has been running for two seconds and an earlier centre
  // would lie far behind the crowd.
  const Vector3 centre = displayer->Parent()->position();
  const auto& spawned = displayer->SpawnedObjects();
  float nearestSum = 0.0f, farthest = 0.0f, closest = 1e9f;
  for (size_t i = 0; i < spawned.size(); ++i) {
    const Vector3 a = spawned[i]->transform()->position();
    farthest = std::max(farthest, Vector3::Distance(a.xz(), centre.xz()));
    float nearest = 1e9f;
    for (size_t j = 0; j < spawned.size(); ++j)
      if (j != i) nearest = std::min(nearest, Vector3::Distance(a.xz(), spawned[j]->transform()->position().xz()));
    // The average is tested because single pairs may overlap more; the closest pair only appears
    // in the failure message.
    nearestSum += nearest;
    closest = std::min(closest, nearest);
  }
  // Without bodies every member would sit on the centre. The world's
  // separation leaves members overlapping a little under the steady pull
  // (about 0.3 apart on average for a diameter of 0.5).
  EXPECT_LT(farthest, 2.0f);
  EXPECT_GT(nearestSum / static_cast<float>(spawned.size()), 0.25f) << "closest pair " << closest;
}

TEST_F(DisplayerTest, TwoDeathsGiveOnePauseEndingAfterTheSecond) {
  MakeCrowd(5);
  ball->StartMove();
  // This is a copy of the list, so indexes 0 and 1 still name the first two members after the
  // displayer drops them.
  auto spawned = displayer->SpawnedObjects();
  spawned[0]->DestroyObject();
  EXPECT_EQ(displayer->SpawnedObjects().size(), 4u);
  EXPECT_FALSE(spawned[0]->gameObject()->activeSelf());
  for (auto& m : displayer->SpawnedObjects()) EXPECT_FALSE(m->CanMoveToCenter());
  StepSeconds(0.1);
  EXPECT_TRUE(displayer->IsRegrouping());
  const size_t routinesBefore = sw::Routines::RunningCount();
  spawned[1]->DestroyObject();
  EXPECT_EQ(sw::Routines::RunningCount(), routinesBefore);  // the same pause goes on

  float waited = 0.0f;
  // The one second limit ends the loop even if the pause never does.
  while (!displayer->SpawnedObjects()[0]->CanMoveToCenter() && waited < 1.0f) {
    Frame();
    waited += 1.0f / 60.0f;
  }
  // The wait counts from the second death. A pause still timed from the first, 0.1 s earlier,
  // would end after about 0.05 s.
  EXPECT_NEAR(waited, 0.15f, 1.5f / 60.0f);
  EXPECT_FALSE(displayer->IsRegrouping());
  for (auto& m : displayer->SpawnedObjects()) EXPECT_TRUE(m->CanMoveToCenter());
}

TEST_F(DisplayerTest, NoPauseWhenRegroupingIsOff) {
  MakeCrowd(3);
  ball->StartMove();
  displayer->SetCanRegroup(false);
  displayer->SpawnedObjects()[0]->DestroyObject();
  EXPECT_FALSE(displayer->IsRegrouping());
  for (auto& m : displayer->SpawnedObjects()) EXPECT_TRUE(m->CanMoveToCenter());
  EXPECT_EQ(PoolIds(*displayer).back(), 0);
}

TEST_F(DisplayerTest, DestroyOfAPooledMemberLeavesItInThePoolOnce) {
  MakeCrowd(1, 3);
  NewRadialGroupObject* pooled = displayer->ObjectsPool()[0].Get();
  displayer->DestroyObject(pooled, false);
  // A second entry for member 1 would let the pool hand out the same member twice.
  EXPECT_EQ(PoolIds(*displayer), (std::vector<int>{1, 2}));
  // Both pooled members come back as two different members.
  ball->AddBalls(2);
  EXPECT_EQ(SpawnedIds(*displayer), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(displayer->ObjectsPool().empty());
}

TEST_F(DisplayerTest, DestroyOfAMemberInNeitherListPoolsIt) {
  MakeCrowd(1, 3);
  NewRadialGroupObject* active = displayer->SpawnedObjects()[0].Get();
  displayer->SetSpawnedObjects({});  // the member left the crowd by another way
  displayer->DestroyObject(active, false);
  EXPECT_EQ(PoolIds(*displayer).back(), active->ID());
  EXPECT_FALSE(active->gameObject()->activeSelf());
}

TEST(GroupBoundsTest, ReachToEitherSide) {
  GroupBounds bounds;
  // Size 4 around z 0.5 spans -1.5 to 2.5. Reach is measured from zero and not from the box's
  // centre, hence 1.5 to the left and 2.5 to the right.
  bounds.SetBounds(sw::Bounds({0, 0, 0.5f}, {1, 1, 4}), {0, 0, 0.5f});
  EXPECT_FLOAT_EQ(bounds.GetLeftSizeRelativeTo({0, 0, 1}), 1.5f);
  EXPECT_FLOAT_EQ(bounds.GetRightSizeRelativeTo({0, 0, 1}), 2.5f);
}

TEST_F(DisplayerTest, BoundsCoverTheMembersAndTheDisplayer) {
  MakeCrowd(0);
  // The bounds are cached, so a frame must run before they are read. With no members the box
  // shrinks to a point at the displayer.
  Frame();
  EXPECT_EQ(displayer->CurrentGroupBounds().CachedBounds().size(), Vector3::zero());
  EXPECT_EQ(displayer->CurrentGroupBounds().CachedBounds().center, displayer->transform()->position());

  displayer->AddObjectsToGroup(2);
  auto& spawned = displayer->SpawnedObjects();
  // Frozen members keep the positions set by hand; otherwise the pull to the centre could move
  // them before the box is measured.
  spawned[0]->Freez();
  spawned[1]->Freez();
  spawned[0]->transform()->SetLocalPosition({0, 0, 3});
  spawned[1]->transform()->SetLocalPosition({0, 0, 1});
  Frame();
  const GroupBounds& b = displayer->CurrentGroupBounds();
  // The box runs from the displayer (z 0) to the far member's edge (3.25).
  EXPECT_NEAR(b.CachedBounds().min().z, 0.0f, 1e-4f);
  // The member at 3 adds its radius of 0.25, and the one at 1 already lies inside the box.
  EXPECT_NEAR(b.CachedBounds().max().z, 3.25f, 1e-4f);
  EXPECT_NEAR(b.GetLeftSizeRelativeTo({0, 0, 1}), 0.0f, 1e-4f);
  EXPECT_NEAR(b.GetRightSizeRelativeTo({0, 0, 1}), 3.25f, 1e-4f);
}

}  // namespace
}  // namespace crowd_test
