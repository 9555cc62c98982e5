// What the player sees through the game camera on a portrait screen: the
// whole crowd and its count label inside the view with the crowd pushed
// against either kerb, through a right bend, for one member and for two
// hundred; the crowd in the lower part of the screen, the road running up it;
// and through a boss fight, the crowd and the boss together, clear of a
// banner ad's strip, at every window shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/math/bounds.h"
#include "engine/render/text_label.h"
#include "engine/sdk/ad_screen.h"
#include "game/crowd/floating_label.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/finales/end_boss.h"
#include "game/finales/finales_content.h"
#include "game/obstacles/health_bar.h"
#include "tests/game/camera/camera_test_support.h"
#include "tests/support/ui_screen.h"

namespace {

using sw::Vector3;

/// Viewport extent (0..1 each way) of a set of world points.
struct ViewBox {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minDepth = 1e9f;
  void Add(const sw::Camera& cam, Vector3 world) {
    const Vector3 v = cam.WorldToViewportPoint(world);
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
    minDepth = std::min(minDepth, v.z);
  }
  /// Smallest distance to an edge of the view; negative when outside.
  float Margin(float topBand) const { return std::min({minX, 1.0f - maxX, minY, 1.0f - topBand - maxY}); }
};

void AddBox(ViewBox& box, const sw::Camera& cam, const sw::Bounds& bounds) {
  const Vector3 c = bounds.center, e = bounds.extents;
  for (int i = 0; i < 8; ++i)
    box.Add(cam, c + Vector3((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z));
}

/// The count label as drawn: a billboard of its measured size, outline included.
void AddLabel(ViewBox& box, const sw::Camera& cam, const sw::TextLabel& label) {
  const sw::Vector2 size = label.Measure();
  const float outline = label.outline * label.size;
  const Vector3 right = cam.transform()->right() * (size.x * 0.5f + outline);
  const Vector3 up = cam.transform()->up() * (size.y * 0.5f + outline);
  const Vector3 at = label.transform()->position();
  for (Vector3 corner : {at - right - up, at - right + up, at + right - up, at + right + up}) box.Add(cam, corner);
}

struct FramingCase {
  const char* name;
  int count;
  int side;  // -1 pushed to the left kerb, +1 to the right one
};

class CrowdFraming : public camera_test::CameraGameTest, public ::testing::WithParamInterface<FramingCase> {};

// The HUD's strip along the top of the screen is kept free of the crowd.
constexpr float kTopBand = 0.1f;
constexpr float kMinMargin = 0.02f;

TEST_P(CrowdFraming, TheWholeCrowdAndItsCountStayInViewAtTheKerbAndThroughTheBend) {
  EnterGame();
  PlayerBall* ball = Ball();
  ASSERT_NE(ball, nullptr);
  ball->SetBalls(GetParam().count);
  ASSERT_EQ(ball->BallsAmmount(), GetParam().count);
  const sw::TextLabel* label = ball->Label()->UnitsAmmount();
  ASSERT_NE(label, nullptr);
  const sw::Camera* cam = Lens();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(sw::Screen::width(), 540);
  EXPECT_EQ(sw::Screen::height(), 960);
  StartRun();

  const float startYaw = Yaw(ball->transform());
  float worstMargin = 1.0f, worstCentreY = 0.0f, bestCentreY = 1.0f;
  int kerbFrames = 0, turnFrames = 0, framesAfterTurn = 0;
  bool pressed = false;
  for (int frame = 0; frame < 60 * 40 && framesAfterTurn < 120; ++frame) {
    // Short swipes toward the chosen side, finger lifted in between, so the
    // crowd stays pressed against that kerb.
    const int phase = frame % 30;
    if (phase == 0) {
      input.Press({270.0f, 300.0f});
      pressed = true;
    } else if (phase < 24) {
      input.MoveTo({270.0f + GetParam().side * 9.0f * phase, 300.0f});
    } else if (pressed) {
      input.Release();
      pressed = false;
    }
    Frame();
    ASSERT_EQ(ball, Ball()) << "the run went on with the same ball";
    if (!ball->IsAlive()) break;  // the end of the road

    const NewRadialGroupDisplayer* crowd = ball->GroupDisplayer();
    ASSERT_EQ(static_cast<int>(crowd->SpawnedObjects().size()), GetParam().count);
    ViewBox box;
    AddBox(box, *cam, crowd->CurrentGroupBounds().CachedBounds());
    AddLabel(box, *cam, *label);
    ASSERT_GT(box.minDepth, cam->nearClipPlane);
    const float margin = box.Margin(kTopBand);
    worstMargin = std::min(worstMargin, margin);
    ASSERT_GE(margin, kMinMargin) << "frame " << frame << ": x " << box.minX << ".." << box.maxX << ", y " << box.minY
                                  << ".." << box.maxY << ", rig z " << ball->LeftRightRig()->localPosition().z;

    const float centreY = cam->WorldToViewportPoint(crowd->Parent()->position()).y;
    worstCentreY = std::max(worstCentreY, centreY);
    bestCentreY = std::min(bestCentreY, centreY);

    const float rigZ = ball->LeftRightRig()->localPosition().z;
    const float reach = GetParam().side < 0 ? crowd->CurrentGroupBounds().GetLeftSizeRelativeTo({0, 0, 1})
                                            : crowd->CurrentGroupBounds().GetRightSizeRelativeTo({0, 0, 1});
    // Pressed against the kerb: the crowd's outer edge at the usable road's
    // edge, give or take the jostle of a big crowd.
    if (GetParam().side * rigZ + reach > ball->MaxZDeviation() - 0.3f) ++kerbFrames;
    const float turned = std::fabs(YawDifference(Yaw(ball->transform()), startYaw));
    if (turned > 0.5f && turned < 89.5f) ++turnFrames;
    if (turned > 89.5f) ++framesAfterTurn;
  }
  RecordProperty("worst_margin", std::to_string(worstMargin));
  EXPECT_GT(kerbFrames, 600) << "the crowd was held against the kerb for most of the run";
  EXPECT_GT(turnFrames, 5) << "the run went through the bend";
  EXPECT_GT(framesAfterTurn, 60) << "and on after it";
  EXPECT_LT(worstCentreY, 0.42f) << "the crowd runs in the lower part of the screen";
  EXPECT_GT(bestCentreY, 0.12f) << "but not at its bottom edge";
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdFraming,
                         ::testing::Values(FramingCase{"OneAtTheLeftKerb", 1, -1},
                                           FramingCase{"OneAtTheRightKerb", 1, 1},
                                           FramingCase{"TwoHundredAtTheLeftKerb", 200, -1},
                                           FramingCase{"TwoHundredAtTheRightKerb", 200, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The road ahead runs up the screen from the crowd: points along the middle
// line further ahead sit higher, and the road is still in view far ahead.
using CameraView = camera_test::CameraGameTest;

TEST_F(CameraView, TheRoadRunsUpTheScreenFromTheCrowd) {
  EnterGame();
  const sw::Camera* cam = Lens();
  const Vector3 ball = BallPosition();
  float lastY = -1.0f;
  for (float ahead : {0.0f, 10.0f, 20.0f, 40.0f, 60.0f}) {
    const Vector3 v = cam->WorldToViewportPoint(ball + Vector3(-ahead, 0.0f, 0.0f));
    EXPECT_NEAR(v.x, 0.5f, 1e-3f) << ahead << " m ahead, on the middle line";
    EXPECT_GT(v.y, lastY) << ahead << " m ahead";
    lastY = v.y;
  }
  EXPECT_LT(lastY, 1.0f) << "60 m of road ahead in view";
  EXPECT_GT(lastY, 0.75f);
}

// ---- the boss fight --------------------------------------------------------------------------------

/// The share of the window's height a banner ad takes at the bottom: its
/// strip is kHeight units of a canvas that keeps at least 1080x1920.
float BannerShare(int width, int height) {
  const float scale = width * 1920.0f > height * 1080.0f ? height / 1920.0f : width / 1080.0f;
  return sw::sdk::BannerView::kHeight * scale / static_cast<float>(height);
}

// Above the banner the crowd needs only half the margin of the other edges:
// the running view already keeps its feet that close to the strip.
constexpr float kToBannerShare = 2.0f;

struct BossCase {
  const char* name;
  int count;
  bool wins;
};

class BossFraming : public camera_test::CameraGameTest, public ::testing::WithParamInterface<BossCase> {};

// From the moment the camera leaves the crowd to frame the fight until the
// fight is decided, every living member (feet to head) and the boss with its
// health bar stay in view at every window shape: the crowd above a banner's
// strip, the boss under the HUD's strip, and nothing behind the camera.
TEST_P(BossFraming, TheCrowdAndTheBossStayInViewAboveTheBannerThroughTheFight) {
  content::RegisterFinalesContent();
  UseRoad({"Segment_Straight"}, "Segment_End_Boss");
  EnterGame();
  PlayerBall* ball = Ball();
  ASSERT_NE(ball, nullptr);
  ball->SetBalls(GetParam().count);
  const EndBoss* boss = sw::FindObjectOfType<EndBoss>();
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(boss->healthBar.Get(), nullptr);
  const sw::Camera* cam = Lens();
  int won = 0, lost = 0;
  sw::ScopedConnection success = GamePlayManager::Instance()->OnLvlSuccess.Subscribe([&](int) { ++won; });
  sw::ScopedConnection failed = GamePlayManager::Instance()->OnLvlFailed.Subscribe([&] { ++lost; });
  StartRun();

  int framed = 0;
  float worstCrowd = 1.0f, worstBoss = 1.0f;
  for (int frame = 0; frame < 60 * 60 && won + lost == 0; ++frame) {
    Frame();
    if (Controller()->IsFollowObject() && !Controller()->WasZoomed()) continue;  // still running the road
    ++framed;
    for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
      sw::Screen::SetSize(shape.width, shape.height);
      ViewBox crowd, fighter;
      int members = 0;
      for (const sw::Ref<NewRadialGroupObject>& ref : ball->GroupDisplayer()->SpawnedObjects()) {
        const NewRadialGroupObject* member = ref.Get();
        if (!member || !member->gameObject()->activeInHierarchy()) continue;
        const Vector3 at = member->transform()->position();
        crowd.Add(*cam, at);
        crowd.Add(*cam, at + Vector3(0.0f, 1.8f, 0.0f));
        ++members;
      }
      const Vector3 feet = boss->transform()->position();
      fighter.Add(*cam, feet);
      fighter.Add(*cam, boss->healthBar->transform()->position() + Vector3(0.0f, 1.2f, 0.0f));
      const float banner = BannerShare(shape.width, shape.height);
      sw::Screen::SetSize(540, 960);
      if (members > 0) {
        ASSERT_GT(crowd.minDepth, cam->nearClipPlane)
            << shape.name << " frame " << frame << ": crowd behind the camera";
        const float margin = std::min(
            {crowd.minX, 1.0f - crowd.maxX, (crowd.minY - banner) * kToBannerShare, 1.0f - kTopBand - crowd.maxY});
        worstCrowd = std::min(worstCrowd, margin);
        ASSERT_GE(margin, kMinMargin) << shape.name << " frame " << frame << ": crowd x " << crowd.minX << ".."
                                      << crowd.maxX << ", y " << crowd.minY << ".." << crowd.maxY << " (banner "
                                      << banner << ")";
      }
      ASSERT_GT(fighter.minDepth, cam->nearClipPlane) << shape.name << " frame " << frame;
      const float margin = std::min({fighter.minX, 1.0f - fighter.maxX, (fighter.minY - banner) * kToBannerShare,
                                     1.0f - kTopBand - fighter.maxY});
      worstBoss = std::min(worstBoss, margin);
      ASSERT_GE(margin, kMinMargin) << shape.name << " frame " << frame << ": boss y " << fighter.minY << ".."
                                    << fighter.maxY;
    }
  }
  RecordProperty("worst_crowd_margin", std::to_string(worstCrowd));
  RecordProperty("worst_boss_margin", std::to_string(worstBoss));
  EXPECT_EQ(won, GetParam().wins ? 1 : 0);
  EXPECT_EQ(lost, GetParam().wins ? 0 : 1);
  EXPECT_GT(framed, 120) << "the fight was watched for a while";
}

INSTANTIATE_TEST_SUITE_P(Fights, BossFraming,
                         ::testing::Values(BossCase{"ThirtyBeatTheBoss", 30, true},
                                           BossCase{"FiveLoseToTheBoss", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
