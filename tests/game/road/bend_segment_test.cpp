/*
 * Steps a ball along spawned roads and checks how a bend turns it onto the next segment: what sets
 * the turn off, how long it takes and where the ball ends up. BuildRoad comes first, because
 * SpawnBall places the ball from the road's spawn segment before starting the run. The tests then
 * watch the speed, which is 10 on the straight and 20 in the turn, so anything above 10 means a
 * turn in progress.
 */
#include "game/road/bend_segment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/road/road.h"
#include "game/road/spawn_segment.h"
#include "tests/game/road/road_test_support.h"

namespace {

using road_test::Templates;
using sw::Vector3;

constexpr double kStep = 0.02;  // frames of exactly one physics step

MATCHER_P2(Near, expected, tolerance, "") {
  return std::fabs(arg.x - expected.x) <= tolerance && std::fabs(arg.y - expected.y) <= tolerance &&
         std::fabs(arg.z - expected.z) <= tolerance;
}

class BendSegmentTest : public road_test::RoadTest {
 protected:
  // Straight, right bend (corner from x = -180, pivot (-180, 0, 5), exit joint
  // (-185, 0, 5)), straight, end.
  void BuildRoad(std::initializer_list<const char*> segments = {"Segment_Straight", "Segment_BendRight",
                                                                "Segment_Straight", "Segment_End"}) {
    // Segments are spawned before Init, and SpawnedSegments lists them in the order given here,
    // without the road's own spawn segment.
    road = sw::Templates::Spawn("Road")->GetComponent<Road>();
    road->SpawnSegments(Templates(segments));
    road->Init();
  }

  // A ball with its side rig; one crowd member under the rig, or none.
  PlayerBall* SpawnBall(float rigZ, bool withMember = true) {
    sw::GameObject* go = sw::GameObject::Create("Player");
    ball = go->AddComponent<PlayerBall>();
    sw::GameObject* rig = sw::GameObject::Create("LeftRightRig", go->transform());
    ball->leftRightRig = rig->transform();
    // Decides whose collider meets the bend: a member under the rig stands for the crowd, while
    // without one the capsule sits on the ball's own object.
    sw::GameObject* body = withMember ? sw::GameObject::Create("Member", rig->transform()) : go;
    auto* capsule = body->AddComponent<sw::CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(1.0f);
    capsule->SetCenter({0, 0.5f, 0});
    body->AddComponent<sw::Rigidbody>()->SetIsKinematic(true);
    PlaceOnSpawn(*ball);
    rig->transform()->SetLocalPosition({0, 0, rigZ});
    ball->StartMove();
    return ball;
  }

  // Index 1 is the bend in the default road and in the left-bend road; the result is null if that
  // segment is of another type.
  BendSegment* Bend() const { return dynamic_cast<BendSegment*>(road->SpawnedSegments().at(1).Get()); }
  // Local -x is the running direction, so an unturned ball gives (-1, 0, 0) and a finished right
  // turn gives (0, 0, 1).
  Vector3 Travel() const { return ball->transform()->TransformDirection({-1, 0, 0}); }

  /// Steps until the ball runs faster than 10 (the turn started); false after `limit` steps.
  bool StepUntilTurning(int limit = 2000) {
    // 2000 steps of 0.02 s are 40 s, or 400 units at speed 10, well beyond the corner at x = -180.
    // The speed is tested before each step, so the caller gets control with the turn barely begun.
    for (int i = 0; i < limit; ++i) {
      if (ball->Speed() > 10.0f) return true;
      Step(1, kStep);
    }
    return false;
  }

  /// The ball's spawn as the player manager does it, from the road's spawn segment.
  void PlaceOnSpawn(PlayerBall& target) {
    const SpawnSegment* spawn = road->GetSpawnSegment();
    target.Init(spawn->SpawnPosition()->position(), spawn->SegmentSize(), BallParameters(0));
  }

  Road* road = nullptr;
  PlayerBall* ball = nullptr;
};

TEST_F(BendSegmentTest, JointTurnIsAQuarterTurnAsA0To360Angle) {
  BuildRoad({"Segment_BendLeft", "Segment_BendRight"});
  auto* left = dynamic_cast<BendSegment*>(road->SpawnedSegments().at(0).Get());
  auto* right = dynamic_cast<BendSegment*>(road->SpawnedSegments().at(1).Get());
  ASSERT_TRUE(left && right);
  left->yRotation = 45.0f;  // a bend ignores the straight segments' turn field
  EXPECT_EQ(left->GetNextJoint().second, 270.0f);
  EXPECT_EQ(right->GetNextJoint().second, 90.0f);
  EXPECT_THAT(left->GetNextJoint().first, Near(left->NextJoint()->position(), 1e-6f));
  EXPECT_NEAR(left->GetRotate().eulerAngles().y, 270.0f, 1e-3f);
  EXPECT_NEAR(right->GetRotate().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(BendSegmentTest, CrowdReachingTheBendTurnsTheBallOntoTheNextSegment) {
  BuildRoad();
  SpawnBall(2.0f);
  sw::ScopedLogCapture capture;
  ASSERT_TRUE(StepUntilTurning());
  EXPECT_EQ(Bend()->CachedPlayer(), ball);
  EXPECT_TRUE(Bend()->WasTriggered());
  // The ball ran straight on until level with the pivot (within a step or two
  // of running), crowd still 2 to the side.
  EXPECT_NEAR(ball->transform()->position().x, -180.0f, 0.7f);
  EXPECT_NEAR(ball->LeftRightRig()->localPosition().z, 2.0f, 1e-4f);
  EXPECT_EQ(ball->Speed(), 20.0f) << "twice as fast in the turn";
  EXPECT_FALSE(ball->IsInputEnabled());
  EXPECT_TRUE(capture.Contains("Player position: (-180."));
  EXPECT_TRUE(capture.Contains("pivot: (-180.00, 0.00, 5.00)"));

  // Radius 5 at speed 20: 5 * pi/2 / 20 = 0.39 s.
  float started = sw::Time::time();
  while (ball->Speed() > 10.0f && sw::Time::time() - started < 2.0f) Step(1, kStep);
  EXPECT_NEAR(sw::Time::time() - started, 5.0f * 1.5707964f / 20.0f, 0.03f);
  EXPECT_EQ(ball->Speed(), 10.0f);
  EXPECT_TRUE(ball->IsInputEnabled());
  EXPECT_THAT(Travel(), Near(Vector3(0, 0, 1), 1e-4f));
  // On the next segment's middle line, the crowd still on the runner's right.
  EXPECT_NEAR(ball->transform()->position().x, -185.0f, 1e-3f);
  // The quarter turn carries the rig's local +z onto world +x, hence -185 + 2 = -183.
  EXPECT_NEAR(ball->LeftRightRig()->position().x, -183.0f, 1e-3f);

  // 60 steps are 1.2 s, so 12 units at speed 10 from the exit at z = 5, which puts the ball near z
  // = 17.
  Step(60, kStep);
  EXPECT_NEAR(ball->transform()->position().x, -185.0f, 1e-3f);
  EXPECT_GT(ball->transform()->position().z, 15.0f);
}

TEST_F(BendSegmentTest, SecondContactOnlyRefreshesTheCachedPlayer) {
  BuildRoad();
  SpawnBall(0.0f);
  ASSERT_TRUE(StepUntilTurning());
  while (ball->Speed() > 10.0f) Step(1, kStep);
  const sw::Quaternion turned = ball->transform()->rotation();

  sw::Ref<PlayerBall> first(ball);
  PlayerBall* other = sw::GameObject::Create("Other")->AddComponent<PlayerBall>();
  Bend()->OnPlayerTrigger(other);
  EXPECT_EQ(Bend()->CachedPlayer(), other);
  // Hands the cache back to the ball that has already turned, so a bend willing to fire twice
  // would turn that same ball again.
  Bend()->OnPlayerTrigger(first.Get());
  // 0.8 s is about twice the 0.39 s a turn takes, so a second turn would be over by now with the
  // speed back at 10; the rotation check below is what would reveal it.
  Step(40, kStep);
  EXPECT_EQ(ball->Speed(), 10.0f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::fabs(sw::Quaternion::Dot(ball->transform()->rotation(), turned)), 1.0f, 1e-6f);
}

// Mirrors the right bend in z: the heading becomes -z while the exit line stays at x = -185.
TEST_F(BendSegmentTest, LeftBendTurnsTheOtherWay) {
  BuildRoad({"Segment_Straight", "Segment_BendLeft", "Segment_Straight", "Segment_End"});
  SpawnBall(-1.0f);
  ASSERT_TRUE(StepUntilTurning());
  while (ball->Speed() > 10.0f) Step(1, kStep);
  EXPECT_THAT(Travel(), Near(Vector3(0, 0, -1), 1e-4f));
  EXPECT_NEAR(ball->transform()->position().x, -185.0f, 1e-3f);
}

TEST_F(BendSegmentTest, BallsOwnColliderDoesNotTriggerTheBend) {
  BuildRoad();
  SpawnBall(0.0f, /*withMember=*/false);
  Step(1000, kStep);  // 200 units: well past the corner
  EXPECT_FALSE(Bend()->WasTriggered());
  EXPECT_THAT(Travel(), Near(Vector3(-1, 0, 0), 1e-6f));
}

TEST_F(BendSegmentTest, WholeCrowdOfThePlayerTemplateFollowsTheBend) {
  content::RegisterPlayerContent();
  BuildRoad();
  ball = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
  ball->ballsAmmount = 30;
  PlaceOnSpawn(*ball);
  ball->StartMove();
  ASSERT_TRUE(StepUntilTurning());
  while (ball->Speed() > 10.0f) Step(1, kStep);
  Step(200, kStep);  // 20 units into the next segment

  EXPECT_THAT(Travel(), Near(Vector3(0, 0, 1), 1e-4f));
  const NewRadialGroupDisplayer* crowd = ball->GroupDisplayer();
  ASSERT_NE(crowd, nullptr);
  ASSERT_EQ(crowd->SpawnedObjects().size(), 30u);
  // Every member must be clear of the bend, whose exit lies at z = 5, and inside the 10-unit width
  // around the middle line x = -185; a single straggler fails the test.
  for (const auto& member : crowd->SpawnedObjects()) {
    Vector3 p = member->transform()->position();
    EXPECT_GT(p.x, -190.0f);  // the segment after the bend spans x -190..-180
    EXPECT_LT(p.x, -180.0f);
    EXPECT_GT(p.z, 15.0f);
  }
}

}  // namespace
