/*
 * Builds roads out of the shipped segment templates and checks where each piece lands, how a bend
 * turns what follows it, and what the finished road reports about its length, end, floor and
 * obstacles. A road starts at the origin heading -x, and each copy is placed at the joint of the
 * one before, so an expected position is the running sum of the earlier lengths. The fixture
 * registers the templates before each test; segments are spawned first and the road is initialised
 * after them.
 */
#include "game/road/road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/road/bend_segment.h"
#include "game/road/end_segment.h"
#include "game/road/spawn_segment.h"
#include "tests/game/road/road_test_support.h"

namespace {

using road_test::Templates;
using sw::Vector3;

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance: (0.09,
// 0.09, 0) is near zero at 0.1 although it lies about 0.127 away.
MATCHER_P2(Near, expected, tolerance, "") {
  return std::fabs(arg.x - expected.x) <= tolerance && std::fabs(arg.y - expected.y) <= tolerance &&
         std::fabs(arg.z - expected.z) <= tolerance;
}

class RoadAssemblyTest : public road_test::RoadTest {
 protected:
  // Init comes last because it looks through the spawned segments for an end segment when the last
  // copy is not one.
  Road* Build(std::initializer_list<const char*> segments) {
    sw::GameObject* go = sw::Templates::Spawn("Road");
    Road* road = go->GetComponent<Road>();
    road->SpawnSegments(Templates(segments));
    road->Init();
    return road;
  }
  // Counts the spawned copies only: 0 is the first template asked for, not the spawn segment. An
  // index past the end throws.
  static RoadSegment* At(Road* road, int i) { return road->SpawnedSegments().at(static_cast<size_t>(i)).Get(); }
  // The direction a runner on the segment travels, in world space.
  static Vector3 Travel(const RoadSegment* s) { return s->transform()->TransformDirection({-1, 0, 0}); }
};

// Shipped sizes: spawn segment 30 long with its spawn point 8 in, straights
// and bends 80, bend corners 10 wide, end segment 40; the road 10 wide.

TEST_F(RoadAssemblyTest, EachSegmentStartsAtThePreviousJoint) {
  Road* road = Build({"Segment_Straight", "Segment_StraightLong", "Segment_End"});
  ASSERT_EQ(road->SpawnedSegments().size(), 3u);
  // The spawn segment's 30 puts the first joint at -30; the straight's 80 then gives -110 and the
  // long straight's 160 gives -270.
  EXPECT_THAT(At(road, 0)->transform()->position(), Near(Vector3(-30, 0, 0), 1e-4f));
  EXPECT_THAT(At(road, 1)->transform()->position(), Near(Vector3(-110, 0, 0), 1e-4f));
  EXPECT_THAT(At(road, 2)->transform()->position(), Near(Vector3(-270, 0, 0), 1e-4f));
  EXPECT_EQ(road->GetEndSegment(), At(road, 2));
  EXPECT_EQ(At(road, 0)->transform()->parent()->gameObject()->name(), "SegmentsParent");
  EXPECT_EQ(At(road, 0)->transform()->parent()->parent(), road->transform());
  // Measured from the spawn point to the start of the end segment: 270 - 8 = 262. The end
  // segment's own 40 does not count.
  EXPECT_NEAR(road->RoadLenght(), 262.0f, 1e-3f);
}

TEST_F(RoadAssemblyTest, SegmentAfterARightBendIsTurnedAndStartsAtTheBendsJoint) {
  Road* road = Build({"Segment_Straight", "Segment_BendRight", "Segment_Straight", "Segment_End"});
  auto* bend = dynamic_cast<BendSegment*>(At(road, 1));
  ASSERT_NE(bend, nullptr);
  // A bend keeps the heading it is entered with; the turn shows from the next segment on.
  EXPECT_THAT(Travel(bend), Near(Vector3(-1, 0, 0), 1e-5f));
  // The bend leaves through its right side (+z for a runner heading -x).
  EXPECT_THAT(bend->GetNextJoint().first, Near(Vector3(-185, 0, 5), 1e-4f));
  // The bend starts at -110 and is left through the middle of its 10 wide corner: 80 - 5 = 75
  // further on is -185, and half the road's width to the side is z 5.
  EXPECT_THAT(At(road, 2)->transform()->position(), Near(Vector3(-185, 0, 5), 1e-4f));
  EXPECT_THAT(Travel(At(road, 2)), Near(Vector3(0, 0, 1), 1e-5f));
  EXPECT_NEAR(At(road, 2)->transform()->eulerAngles().y, 90.0f, 1e-3f);
  // The end carries the turn too.
  EXPECT_THAT(At(road, 3)->transform()->position(), Near(Vector3(-185, 0, 85), 1e-3f));
  EXPECT_THAT(Travel(At(road, 3)), Near(Vector3(0, 0, 1), 1e-5f));
}

TEST_F(RoadAssemblyTest, RightThenLeftBendRestoresTheStartingHeading) {
  Road* road = Build({"Segment_BendRight", "Segment_Straight", "Segment_BendLeft", "Segment_Straight", "Segment_End"});
  // Bends are listed with their incoming heading, so the left bend still runs along +z and only
  // the straight after it is back on -x.
  const std::vector<Vector3> travel = {{-1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {-1, 0, 0}, {-1, 0, 0}};
  for (size_t i = 0; i < travel.size(); ++i)
    EXPECT_THAT(Travel(At(road, static_cast<int>(i))), Near(travel[i], 1e-5f)) << "segment " << i;
  // 90 + 270: a heading of 360 degrees, the same rotation as no turn at all.
  for (int i : {3, 4}) {
    // Rounding can bring a full turn back as nearly 0 or nearly 360, so both are accepted.
    float y = At(road, i)->transform()->eulerAngles().y;
    EXPECT_TRUE(std::fabs(y) < 1e-3f || std::fabs(y - 360.0f) < 1e-3f) << y;
    // A quaternion and its negative are the same rotation, and a full turn can yield the negative
    // one, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::fabs(sw::Quaternion::Dot(At(road, i)->transform()->rotation(), sw::Quaternion::identity())), 1.0f,
                1e-5f);
  }
  // Left bend's exit: 75 along the run, 5 to the left of it.
  Vector3 bendLeft = At(road, 2)->transform()->position();
  EXPECT_THAT(At(road, 3)->transform()->position(), Near(bendLeft + Vector3(-5, 0, 75), 1e-3f));
}

TEST_F(RoadAssemblyTest, LengthOfATurningRoadSumsTheGroundAxes) {
  // A bend adds its whole 80 to the sum, 75 on one axis and 5 on the other, so the total is 22 + 3
  // * 80 = 262, as on a straight road of the same pieces' length.
  Road* road = Build({"Segment_Straight", "Segment_BendRight", "Segment_Straight", "Segment_End"});
  // Spawn point (-8, 0, 0), end segment (-185, 0, 85).
  EXPECT_NEAR(road->RoadLenght(), 177.0f + 85.0f, 1e-3f);
  EXPECT_EQ(road->GetEndSegment(), At(road, 3));
}

TEST_F(RoadAssemblyTest, FloorColliderCoversTheSpawnSegmentAndEverySegmentLength) {
  Road* road = Build({"Segment_Straight", "Segment_BendRight", "Segment_StraightLong", "Segment_End"});
  sw::BoxCollider* floor = road->GetSpawnSegment()->RoadCollider();
  ASSERT_NE(floor, nullptr);
  EXPECT_FALSE(floor->isTrigger());
  // The floor is one box laid out as if the road never turned: the bend adds its 80 like a
  // straight, which makes 390 with the centre at -195.
  const float length = 30 + 80 + 80 + 160 + 40;
  EXPECT_THAT(floor->size(), Near(Vector3(length, 0.2f, 10), 1e-3f));
  // With 0.2 of thickness around -0.12 the top face lies at -0.02, just below height zero.
  EXPECT_THAT(floor->center(), Near(Vector3(-length / 2, -0.12f, 0), 1e-3f));
}

TEST_F(RoadAssemblyTest, EndSegmentIsTheLastCopyOrFoundAmongTheDescendants) {
  // Put together by hand because Build would run Init before the first check. Spawning considers
  // only the last copy, here a straight; Init then finds the end segment at index 0.
  sw::GameObject* go = sw::Templates::Spawn("Road");
  Road* road = go->GetComponent<Road>();
  road->SpawnSegments(Templates({"Segment_End", "Segment_Straight"}));
  EXPECT_EQ(road->GetEndSegment(), nullptr) << "the last copy is not an end segment";
  road->Init();
  EXPECT_EQ(road->GetEndSegment(), At(road, 0));
}

TEST_F(RoadAssemblyTest, RoadWithoutEndSegmentHasNoLengthAndSaysSo) {
  // Opened before the road is built, so the message is caught whether building or measuring logs
  // it.
  sw::ScopedLogCapture capture;
  Road* road = Build({"Segment_Straight"});
  EXPECT_EQ(road->GetEndSegment(), nullptr);
  EXPECT_EQ(road->RoadLenght(), 0.0f);
  EXPECT_TRUE(capture.Contains("has no end segment"));
}

TEST_F(RoadAssemblyTest, UnknownTemplateIsLeftOutAndTheChainGoesOn) {
  sw::ScopedLogCapture capture;
  Road* road = Build({"Segment_Straight", "Segment_Missing", "Segment_End"});
  ASSERT_EQ(road->SpawnedSegments().size(), 2u);
  // The end segment takes the place right after the first straight, 30 + 80 = 110: a template that
  // is not found adds neither length nor an empty entry.
  EXPECT_THAT(At(road, 1)->transform()->position(), Near(Vector3(-110, 0, 0), 1e-4f));
  EXPECT_TRUE(capture.Contains("Segment_Missing"));
}

TEST_F(RoadAssemblyTest, ShippedTemplatesCostByTheirLength) {
  // A unit matches 80 of length, so the long straight costs two; the end segment is free although
  // it is 40 long.
  const std::vector<std::pair<const char*, int>> cases = {{"Segment_Straight", 1},
                                                          {"Segment_StraightLong", 2},
                                                          {"Segment_BendLeft", 1},
                                                          {"Segment_BendRight", 1},
                                                          {"Segment_End", 0}};
  for (const auto& [name, units] : cases) EXPECT_EQ(RoadSegment::RoadUnitsOf({name}), units) << name;
}

TEST_F(RoadAssemblyTest, SegmentSizeIsTheSurfaceWorldBoxAndObstaclesGoOnAnchors) {
  Road* road = Build({"Segment_BendRight", "Segment_Straight", "Segment_End"});
  EXPECT_THAT(At(road, 0)->SegmentSize(), Near(Vector3(80, 0.2f, 10), 1e-3f));
  // The size is taken along the world axes, so a quarter turn swaps x and z, while the bend itself
  // is not yet turned and keeps its 80 along x.
  EXPECT_THAT(At(road, 1)->SegmentSize(), Near(Vector3(10, 0.2f, 80), 1e-3f)) << "turned by the bend";
  EXPECT_THAT(road->GetSpawnSegment()->SegmentSize(), Near(Vector3(30, 0.2f, 10), 1e-3f));

  sw::Templates::Register("Cone", [](sw::Transform* parent) { return sw::GameObject::Create("Cone", parent); });
  RoadSegment* straight = At(road, 1);
  ASSERT_FALSE(straight->ObstaclesPositions().empty());
  sw::GameObject* cone = straight->SpawnObstacle({"Cone"}, 0);
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->transform()->parent(), straight->ObstaclesPositions()[0].Get());
  EXPECT_THAT(cone->transform()->localPosition(), Near(Vector3(0, 0, 0), 1e-6f));
  // Opened only now, so the message must come from the call with index 99, which returns null
  // instead of falling back to another anchor.
  sw::ScopedLogCapture capture;
  EXPECT_EQ(straight->SpawnObstacle({"Cone"}, 99), nullptr);
  EXPECT_TRUE(capture.Contains("no obstacle anchor 99"));
}

}  // namespace
