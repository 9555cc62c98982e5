// The game camera in a small game: placed behind the ball when the game
// scene's content loads and at every new level, following at its offsets,
// turning through a bend, frozen at the walls and while the ball is dead,
// the zoom slide and the hold that follows it.
#include "game/camera/game_camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "tests/game/camera/camera_test_support.h"

namespace {

using sw::Vector3;

// Allowance for positions that should match apart from float rounding. Angle checks and the
// mid-turn distances use looser values of their own, since rotation adds rounding.
constexpr float kTol = 1e-3f;

// Compares axis by axis, so a failure names the axis that is off, and the checks go on after it. A
// tolerance of 0 demands exactly the same position, which the tests use for a camera that must not
// have moved.
void ExpectNear(Vector3 actual, Vector3 expected, float tol, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Each test starts in the game scene with the level still stopped and the camera already placed,
// so a test that needs motion must call StartRun itself. The asserts in SetUp are fatal: without a
// ball or a camera the test body is not run, and bodies can use both pointers unchecked.
class GameCameraControllerTest : public camera_test::CameraGameTest {
 protected:
  void SetUp() override {
    CameraGameTest::SetUp();
    EnterGame();
    ASSERT_NE(Ball(), nullptr);
    ASSERT_NE(Controller(), nullptr);
  }
  /// Runs until the ball has turned by a quarter and the turn has handed input back.
  bool RunThroughTheBend(int maxFrames = 60 * 30) {
    // Turning is measured from the yaw at the call, so the result does not depend on which way the
    // road first points.
    const float startYaw = Yaw(Ball()->transform());
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (std::fabs(YawDifference(Yaw(Ball()->transform()), startYaw)) > 89.9f && Ball()->IsInputEnabled()) return true;
    }
    // The ball did not finish a turn in time: the default limit is 1800 frames, 30 seconds of game
    // time. Callers have to check the result.
    return false;
  }
};

TEST_F(GameCameraControllerTest, ContentLoadingBindsTheCameraBehindTheNewBall) {
  // A fresh settings object supplies the expected values, so retuning the template does not break
  // this test.
  const content::GameCameraTemplateSettings defaults;
  GameCameraController* camera = Controller();
  EXPECT_EQ(camera->ObjectToFollow(), Ball());
  EXPECT_TRUE(camera->IsFollowObject());
  EXPECT_FALSE(camera->WasZoomed());
  // The offset is given on world axes but checked here in the ball's frame. The two agree while
  // the ball is at the start, running along world -x: ForwardDirection then points to +x, back
  // toward the camera, so a positive x means behind.
  ExpectNear(OffsetInBallFrame(), defaults.startOffset, kTol, "at the template's offsets");
  EXPECT_NEAR(camera->DefaultXRotationAngle(), defaults.pitch, 0.01f);
  EXPECT_NEAR(camera->transform()->eulerAngles().x, defaults.pitch, 0.01f);
  EXPECT_NEAR(Yaw(camera->transform()), defaults.yaw, 0.01f) << "looking down the road";
  ASSERT_NE(GameSceneCameraManager::Instance(), nullptr);
  EXPECT_EQ(GameSceneCameraManager::Instance()->RoadCamera(), Lens()) << "registered in its slot";
}

// One placement to try: x is the distance behind the ball at the start, y the height above it and
// z the shift to the side. The name becomes part of the test's name, so it may hold no spaces or
// punctuation.
struct OffsetCase {
  const char* name;
  Vector3 offset;
};

// WithParamInterface is mixed in rather than TestWithParam because the fixture already derives
// from the test base class.
class RefreshDataOffsets : public GameCameraControllerTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(RefreshDataOffsets, PlacesTheCameraAtTheOffsetOnTheWorldAxesPitchedAtTheDefault) {
  GameCameraController* camera = Controller();
  const Vector3 offset = GetParam().offset;
  // Tilted and moved out of place first, so the refresh has to put it right.
  camera->transform()->SetPositionAndRotation({40.0f, 2.0f, -9.0f}, sw::Quaternion::Euler(10.0f, 270.0f, 0.0f));
  // Switched off so that the last check proves the refresh turns following back on.
  camera->SetIsFollowObject(false);
  // Has to be set before RefreshData, which takes its distances from it. No frame runs before the
  // checks, so the refresh must place the camera within the call.
  camera->startOffset = offset;
  camera->RefreshData();

  ExpectNear(CameraPosition(), BallPosition() + offset, kTol, "ball position + offset on world x, y, z");
  EXPECT_NEAR(camera->transform()->eulerAngles().x, camera->DefaultXRotationAngle(), 0.01f);
  EXPECT_FLOAT_EQ(camera->CurrentXDistance(), offset.x);
  EXPECT_FLOAT_EQ(camera->CurrentYDistance(), offset.y);
  EXPECT_FLOAT_EQ(camera->TargetLeftRightDistance(), offset.z);
  EXPECT_TRUE(camera->IsFollowObject());
}

INSTANTIATE_TEST_SUITE_P(Offsets, RefreshDataOffsets,
                         ::testing::Values(OffsetCase{"Behind8Up5", {8.0f, 5.0f, 0.0f}},
                                           OffsetCase{"ToTheSide", {8.0f, 5.0f, 2.0f}},
                                           OffsetCase{"LowAndLeft", {12.0f, 3.0f, -1.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCameraControllerTest, FollowsTheRoadLineAtItsOffsetsAndKeepsItsHeight) {
  GameCameraController* camera = Controller();
  // A side offset other than zero, so that following on the middle line by default would not pass
  // for keeping the offset.
  camera->startOffset = {10.0f, 12.0f, 1.0f};
  camera->RefreshData();
  StartRun();
  // Raised by hand: following keeps whatever height the camera has.
  camera->transform()->SetPosition(CameraPosition() + Vector3(0.0f, 2.0f, 0.0f));
  // Taken after the lift, so it is 14 above the ball: 12 from the offset and 2 by hand. A follow
  // that reapplied the y offset would drop the camera back to 12.
  const float height = CameraPosition().y;
  const float startX = BallPosition().x;

  sw::Vector2 pointer{270.0f, 300.0f};
  input.Press(pointer);
  for (int frame = 0; frame < 120; ++frame) {
    // Sixty steps of 12 take the pointer from 270 to 990, and sixty more bring it back to 270.
    pointer.x += frame < 60 ? 12.0f : -12.0f;  // the crowd swings out to the side and back
    input.MoveTo(pointer);
    Frame();
    // Measured from the ball's own transform. The drag moves the rig below it, so the crowd can
    // swing sideways while this offset stays the same.
    const Vector3 offset = OffsetInBallFrame();
    ASSERT_NEAR(offset.x, 10.0f, kTol) << "frame " << frame;
    ASSERT_NEAR(offset.z, 1.0f, kTol) << "the camera follows the ball's line, not the crowd's side";
    ASSERT_NEAR(CameraPosition().y, height, kTol) << "frame " << frame;
  }
  input.Release();
  EXPECT_LT(BallPosition().x, startX - 15.0f) << "the ball ran on";
  // Without a real side movement the checks on offset.z above would prove nothing.
  EXPECT_GT(std::fabs(Ball()->LeftRightRig()->localPosition().z), 0.5f) << "the drag moved the crowd";
}

TEST_F(GameCameraControllerTest, TurnsAQuarterWithTheBallInARightBendKeepingItsDistances) {
  GameCameraController* camera = Controller();
  const float startYaw = Yaw(camera->transform());
  const float height = CameraPosition().y;
  const Vector3 offset = camera->startOffset;
  StartRun();
  const float startBallYaw = Yaw(Ball()->transform());
  bool turning = false;
  for (int i = 0; i < 60 * 30; ++i) {
    Frame();
    const float turned = YawDifference(Yaw(Ball()->transform()), startBallYaw);
    // Remembers whether some frame fell strictly inside the turn. A ball that snapped round in one
    // frame would otherwise pass without testing the camera in mid-turn.
    turning |= std::fabs(turned) > 1.0f && std::fabs(turned) < 89.0f;
    // Mid-turn too: the same place in the ball's frame, the yaw turned with it.
    const Vector3 now = OffsetInBallFrame();
    ASSERT_NEAR(now.x, offset.x, 0.01f) << "frame " << i << ", ball turned by " << turned;
    ASSERT_NEAR(now.z, offset.z, 0.01f) << "frame " << i;
    ASSERT_NEAR(YawDifference(Yaw(camera->transform()), startYaw), turned, 0.05f) << "frame " << i;
    // Just under 90 allows for rounding. If the turn never completes, the loop runs out and the 90
    // degree check below fails.
    if (std::fabs(turned) > 89.9f && Ball()->IsInputEnabled()) break;
  }
  EXPECT_TRUE(turning) << "the frames covered the turn itself";
  EXPECT_NEAR(YawDifference(Yaw(camera->transform()), startYaw), 90.0f, 0.05f) << "a right bend: +90 degrees";
  EXPECT_NEAR(CameraPosition().y, height, kTol);
  EXPECT_NEAR(camera->transform()->eulerAngles().x, camera->DefaultXRotationAngle(), 0.01f) << "pitch kept";
  // Behind the ball in the new run direction (world +z), not along world x.
  const Vector3 behind = CameraPosition() - BallPosition();
  // A yaw of +90 turns the run from world -x to +z, so a camera 8 behind the ball, for example,
  // would now be at z = -8 from it.
  EXPECT_NEAR(behind.z, -offset.x, 0.01f);
  // The side offset lies along world x after the quarter turn, so this expects a template whose
  // side offset is zero.
  EXPECT_NEAR(behind.x, 0.0f, 0.01f);
}

class WallStop : public GameCameraControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(WallStop, StopsFollowingForGoodWhateverTheCount) {
  GameCameraController* camera = Controller();
  StartRun();
  Frames(30);
  // The event is raised directly, with no wall on the road. The checks that follow run before
  // another frame, so the camera has to react inside this call.
  GameplayEvents::Instance()->NotifyBallStopOnWall(GetParam());
  const Vector3 stoppedAt = CameraPosition();
  EXPECT_FALSE(camera->IsFollowObject());
  // Even a ball that kept running (the level flow has stopped it) is not
  // followed any more, for as long as the end popup would stay up.
  Ball()->SetIsAlive(true);
  Ball()->SetIsGameEnabled(true);
  const Vector3 ballBefore = BallPosition();
  Frames(180);
  // Shows that the ball really ran on; otherwise a still camera would prove nothing.
  EXPECT_LT(BallPosition().x, ballBefore.x - 10.0f);
  ExpectNear(CameraPosition(), stoppedAt, 0.0f, "the camera stayed where the crowd stopped");
}

INSTANTIATE_TEST_SUITE_P(Counts, WallStop, ::testing::Values(0, 1, 4));

TEST_F(GameCameraControllerTest, StandsStillWhileTheBallIsDeadAndFollowsAgainWhenItLives) {
  StartRun();
  Frames(20);
  Ball()->SetIsAlive(false);
  const Vector3 still = CameraPosition();
  // Moved by hand because a gap is needed: a camera that still followed would shift by 6 along x.
  Ball()->transform()->SetPosition(BallPosition() + Vector3(-6.0f, 0.0f, 0.0f));
  Frames(30);
  ExpectNear(CameraPosition(), still, 0.0f, "no following while dead");
  Ball()->SetIsAlive(true);
  // One frame is enough to close the whole gap, as following sets the distance directly and does
  // not ease toward it.
  Frame();
  EXPECT_NEAR(OffsetInBallFrame().x, Controller()->CurrentXDistance(), kTol);
}

struct ZoomCase {
  const char* name;
  float zoomNormalized;
  float expectedBeyondEnd;  // metres from the end point, back toward the start
};

class Zoom : public GameCameraControllerTest, public ::testing::WithParamInterface<ZoomCase> {};

// The ball runs along world -x; the end point lies 20 m ahead of the start.
TEST_P(Zoom, SlidesAlongTheRunAxisToTheEndPointPushedByTheFactor) {
  GameCameraController* camera = Controller();
  const Vector3 before = CameraPosition();
  const Vector3 start = BallPosition();
  const Vector3 end = start + Vector3(-20.0f, 0.0f, 3.0f);  // off to the side too: only the run axis counts
  const float speed = 10.0f;
  camera->DoZoomAnimation(start, end, GetParam().zoomNormalized, speed);
  EXPECT_FALSE(camera->IsFollowObject());
  EXPECT_TRUE(camera->WasZoomed());

  // The push is the factor times the 20 m between start and end. For 0.6 that is 12 m back from
  // the end point, so the slide stops 8 m ahead of the ball's start.
  const float targetX = end.x + GetParam().expectedBeyondEnd;
  const float seconds = std::fabs(before.x - targetX) / speed;
  Frames(static_cast<int>(seconds * 60.0f * 0.5f));
  EXPECT_TRUE(camera->IsZooming());
  EXPECT_LT(CameraPosition().x, before.x - 0.5f) << "on its way";
  EXPECT_GT(CameraPosition().x, targetX + 0.5f) << "not there yet";
  // Each half is cut down to whole frames and can lose almost one, so three extra frames make sure
  // the slide has ended.
  Frames(static_cast<int>(seconds * 60.0f * 0.5f) + 3);
  EXPECT_FALSE(camera->IsZooming());
  ExpectNear(CameraPosition(), {targetX, before.y, before.z}, kTol, "only the run coordinate moved");
  Frames(30);
  EXPECT_NEAR(CameraPosition().x, targetX, kTol) << "following stays off after the slide";
}

INSTANTIATE_TEST_SUITE_P(Factors, Zoom,
                         ::testing::Values(ZoomCase{"FactorZeroEndsAtTheEndPoint", 0.0f, 0.0f},
                                           ZoomCase{"FactorHalfEndsHalfTheDistanceBeyond", 0.5f, 10.0f},
                                           ZoomCase{"BarricadeFactor", 0.6f, 12.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCameraControllerTest, AfterAZoomHoldsUntilTheCrowdIsItsDistanceAheadThenFollowsWithoutAJump) {
  GameCameraController* camera = Controller();
  StartRun();
  Frames(10);
  // As a barricade does: the crowd stops at the fight while the camera slides up.
  Ball()->SetCanMove(false);
  // The start is the camera's own place, so the push grows with its distance. With a distance of
  // 10, the end is 25 m away and the push is 15 m, which leaves the camera level with the ball: a
  // gap of 0 that must grow to 10 before following resumes.
  camera->DoZoomAnimation(CameraPosition(), BallPosition() + Vector3(-15.0f, 0.0f, 0.0f), 0.6f, 10.0f);
  Frames(150);
  ASSERT_FALSE(camera->IsZooming());
  const Vector3 held = CameraPosition();
  const float gap = held.x - BallPosition().x;
  ASSERT_LT(gap, camera->CurrentXDistance() - 5.0f) << "the slide brought the camera close to the crowd";
  // Following is allowed again while WasZoomed is still set, and that combination makes the camera
  // hold instead of snapping back to its distance.
  camera->SetIsFollowObject(true);
  Ball()->SetCanMove(true);

  int heldFrames = 0;
  Vector3 last = CameraPosition();
  for (int frame = 0; frame < 240; ++frame) {
    Frame();
    const float behind = CameraPosition().x - BallPosition().x;
    if (camera->WasZoomed()) {
      ++heldFrames;
      ASSERT_NEAR(CameraPosition().x, held.x, kTol) << "holds its run position, frame " << frame;
      ASSERT_LT(behind, camera->CurrentXDistance());
    } else {
      ASSERT_NEAR(behind, camera->CurrentXDistance(), kTol) << "back at its distance, frame " << frame;
    }
    ASSERT_NEAR(CameraPosition().y, held.y, kTol);
    // In one frame the camera may move no further than the ball can run, so the change from
    // holding to following cannot hide a snap.
    ASSERT_LE(Vector3::Distance(CameraPosition(), last), Ball()->Speed() / 60.0f + kTol) << "no jump, frame " << frame;
    last = CameraPosition();
  }
  // Makes sure the holding branch was really exercised for over half a second.
  EXPECT_GT(heldFrames, 30) << "it waited for the crowd";
  EXPECT_FALSE(camera->WasZoomed());
}

TEST_F(GameCameraControllerTest, AZoomWithNoSpeedGoesAtOnceAndOneWithNoBallDoesNothing) {
  GameCameraController* camera = Controller();
  const Vector3 before = CameraPosition();
  camera->DoZoomAnimation(BallPosition(), BallPosition() + Vector3(-20.0f, 0.0f, 0.0f), 0.5f, 0.0f);
  // The run is 20 m and the factor 0.5 pushes back 10 m, so the camera lands 10 m ahead of the
  // ball, with no frame in between.
  EXPECT_NEAR(CameraPosition().x, BallPosition().x - 10.0f, kTol) << "no slide to wait for";
  EXPECT_FALSE(camera->IsZooming());

  // A camera that never found a ball keeps still and says why.
  sw::GameObject* lone = content::BuildGameCamera(nullptr);
  auto* loneCamera = lone->GetComponent<GameCameraController>();
  const Vector3 lonePlace = lone->transform()->position();
  // Capturing has to begin before the call below, or its message would be missed.
  sw::ScopedLogCapture log;
  loneCamera->DoZoomAnimation(before, before + Vector3(-20.0f, 0.0f, 0.0f), 0.5f, 10.0f);
  Frames(30);
  ExpectNear(lone->transform()->position(), lonePlace, 0.0f, "not moved");
  // Still following, so the refused zoom left the state alone as well as the position.
  EXPECT_TRUE(loneCamera->IsFollowObject());
  EXPECT_TRUE(log.Contains("no ball to take the run axis from"));
}

TEST_F(GameCameraControllerTest, DisablingTheCameraStopsItsSlide) {
  GameCameraController* camera = Controller();
  // Factor 0 goes all the way to a point 40 m ahead, over four seconds at this speed, so the slide
  // is still under way after 20 frames.
  camera->DoZoomAnimation(BallPosition(), BallPosition() + Vector3(-40.0f, 0.0f, 0.0f), 0.0f, 10.0f);
  Frames(20);
  ASSERT_TRUE(camera->IsZooming());
  camera->gameObject()->SetActive(false);
  const Vector3 stoppedAt = camera->transform()->position();
  Frames(60);
  EXPECT_FALSE(camera->IsZooming());
  ExpectNear(camera->transform()->position(), stoppedAt, 0.0f, "no slide while disabled");
  camera->gameObject()->SetActive(true);
  Frames(5);
  EXPECT_FALSE(camera->IsZooming());
  ExpectNear(camera->transform()->position(), stoppedAt, 0.0f, "nor after: the slide was stopped, not paused");
}

// A replay after a wall stop, a zoom and a bend: following again, at the
// offsets behind the new ball, looking down the road again.
TEST_F(GameCameraControllerTest, EveryNewLevelOrReplayReturnsItToFollowing) {
  GameCameraController* camera = Controller();
  const float startYaw = Yaw(camera->transform());
  StartRun();
  ASSERT_TRUE(RunThroughTheBend());
  // Start and end are the same point, so there is no distance to push by; the call serves to
  // switch following off and set WasZoomed for the replay to clear.
  camera->DoZoomAnimation(CameraPosition(), CameraPosition(), 0.5f, 10.0f);
  GameplayEvents::Instance()->NotifyBallStopOnWall(0);  // lost: the run stops
  Frames(5);
  // Kept for comparison only and not dereferenced after the reset, which replaces the ball.
  PlayerBall* oldBall = Ball();

  GamePlayManager::Instance()->ResetLvl();
  Frame();
  ASSERT_NE(Ball(), oldBall) << "a new ball for the replay";
  EXPECT_EQ(camera->ObjectToFollow(), Ball());
  EXPECT_TRUE(camera->IsFollowObject());
  EXPECT_FALSE(camera->WasZoomed());
  // World axes are right here because the new ball starts down the road's first direction again,
  // whatever the last bend did.
  ExpectNear(CameraPosition(), BallPosition() + camera->startOffset, kTol, "behind the new ball");
  EXPECT_NEAR(YawDifference(Yaw(camera->transform()), startYaw), 0.0f, 0.05f)
      << "looking down the new road, not where the last bend turned it";

  // The replayed level waits in a stopped state, so the run has to be started again.
  StartRun();
  const Vector3 before = CameraPosition();
  Frames(30);
  EXPECT_LT(CameraPosition().x, before.x - 3.0f) << "it follows the new run";

  // Called in mid-run, without a wall stop first, to cover a level change while the camera is
  // following.
  GamePlayManager::Instance()->LoadNextLvl();
  Frame();
  EXPECT_EQ(camera->ObjectToFollow(), Ball());
  ExpectNear(CameraPosition(), BallPosition() + camera->startOffset, kTol, "behind the next level's ball");
}

}  // namespace
