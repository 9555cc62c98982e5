// The running game drawn off-screen through the game camera: a crowd at a
// kerb, in the bend, and a crowd of two hundred. The pictures are kept in
// SWARMWAY_SCREENSHOT_DIR when that is set; the checks are tolerant colour
// probes at the places the camera should show things.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "tests/game/camera/camera_test_support.h"
#include "tests/support/offscreen_gl.h"

namespace {

using sw::Color;
using sw::Vector3;

bool IsRoad(Color c) { return c.b > c.r + 0.04f && c.b > c.g && std::fabs(c.g - c.r) < 0.15f && c.r > 0.3f; }
// Whatever the members look like, where they stand the road does not show.
bool IsNotRoad(Color c) { return !IsRoad(c); }

class CameraScreenshotTest : public sw::test::OffscreenGlSuite<camera_test::CameraGameTest> {
 protected:
  void SetUp() override {
    OffscreenGlSuite::SetUp();
    if (IsSkipped()) return;
    collector = std::make_unique<sw::RenderSystem>(nullptr);  // gathers; the suite's renderer draws
  }
  void TearDown() override {
    collector.reset();
    OffscreenGlSuite::TearDown();
  }

  bool Draw(sw::Image& img, const std::string& name) {
    sw::DrawList list;
    collector->Collect(list);
    renderer()->Render(list);
    if (!renderer()->ReadPixels(img)) return false;
    if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(sw::WritePng(std::string(dir) + "/" + name, img, &error)) << error;
    }
    return true;
  }

  // Share of the pixels within `half` of the projection of `world` that `test` accepts.
  template <typename Test>
  float Share(const sw::Image& img, Vector3 world, int half, Test test) {
    const Vector3 s = Lens()->WorldToScreenPoint(world);
    const int cx = static_cast<int>(s.x), cy = img.height - 1 - static_cast<int>(s.y);
    int hit = 0, total = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
        ++total;
        hit += test(img.Pixel(x, y)) ? 1 : 0;
      }
    return total ? static_cast<float>(hit) / total : 0.0f;
  }

  /// Runs with the finger swiping toward `side` until `until` says stop (or the level ends).
  template <typename Until>
  void RunPushing(int side, int maxFrames, Until until) {
    for (int frame = 0; frame < maxFrames && Ball()->IsAlive() && !until(); ++frame) {
      const int phase = frame % 30;
      if (phase == 0)
        input.Press({270.0f, 300.0f});
      else if (phase < 24)
        input.MoveTo({270.0f + side * 9.0f * phase, 300.0f});
      else if (phase == 24)
        input.Release();
      Frame();
    }
  }

  Vector3 CrowdCentre() const { return Ball()->GroupDisplayer()->Parent()->position(); }

  std::unique_ptr<sw::RenderSystem> collector;
};

TEST_F(CameraScreenshotTest, ACrowdAtTheKerbAndInTheBendSeenFromBehindAndAbove) {
  EnterGame();
  Ball()->SetBalls(50);
  StartRun();
  const float startYaw = Yaw(Ball()->transform());
  int frames = 0;
  RunPushing(-1, 150, [&] { return ++frames > 150; });

  sw::Image img;
  ASSERT_TRUE(Draw(img, "camera_kerb_50.png"));
  const Vector3 centre = CrowdCentre();
  EXPECT_LT(Ball()->LeftRightRig()->localPosition().z, -1.5f) << "pushed to the left";
  EXPECT_GT(Share(img, centre + Vector3(0.0f, 0.5f, 0.0f), 4, IsNotRoad), 0.5f) << "the crowd where it runs";
  EXPECT_LT(Lens()->WorldToViewportPoint(centre).y, 0.42f) << "in the lower part of the screen";
  // Up the screen, beside the middle line: the clear road ahead.
  EXPECT_GT(Share(img, BallPosition() + Vector3(-25.0f, 0.0f, 2.5f), 8, IsRoad), 0.9f) << "the road ahead";
  EXPECT_GT(Share(img, BallPosition() + Vector3(-45.0f, 0.0f, -2.5f), 3, IsRoad), 0.8f) << "further up the screen";

  RunPushing(-1, 60 * 30, [&] {
    const float turned = std::fabs(YawDifference(Yaw(Ball()->transform()), startYaw));
    return turned > 40.0f;
  });
  ASSERT_GT(std::fabs(YawDifference(Yaw(Ball()->transform()), startYaw)), 40.0f) << "reached the bend";
  ASSERT_TRUE(Draw(img, "camera_bend_50.png"));
  EXPECT_GT(Share(img, CrowdCentre() + Vector3(0.0f, 0.5f, 0.0f), 4, IsNotRoad), 0.5f) << "the crowd in the bend";
}

TEST_F(CameraScreenshotTest, TwoHundredAtTheRightKerbFitOnTheScreen) {
  EnterGame();
  Ball()->SetBalls(200);
  StartRun();
  int frames = 0;
  RunPushing(1, 240, [&] { return ++frames > 240; });

  sw::Image img;
  ASSERT_TRUE(Draw(img, "camera_crowd_200.png"));
  const sw::Bounds& bounds = Ball()->GroupDisplayer()->CurrentGroupBounds().CachedBounds();
  EXPECT_GT(bounds.size().z, 5.0f) << "a crowd that fills most of the road";
  EXPECT_GT(Share(img, CrowdCentre() + Vector3(0.0f, 0.5f, 0.0f), 8, IsNotRoad), 0.5f);
  // The crowd's side edges are on the screen, with some road or kerb beyond them.
  const Vector3 left = Lens()->WorldToViewportPoint(bounds.center - Vector3(0.0f, 0.0f, bounds.extents.z));
  const Vector3 right = Lens()->WorldToViewportPoint(bounds.center + Vector3(0.0f, 0.0f, bounds.extents.z));
  EXPECT_GT(std::min(left.x, right.x), 0.02f);
  EXPECT_LT(std::max(left.x, right.x), 0.98f);
}

// The effects the camera carries, shown as at a won level: gold sparks
// rising from the lower corners, paper falling across the view.
TEST_F(CameraScreenshotTest, SuccessAndConfettiEffectsPlayInFrontOfTheCamera) {
  EnterGame();
  GameCameraController* camera = Controller();
  sw::Image img;
  ASSERT_TRUE(Draw(img, "camera_no_effects.png"));
  auto count = [&](auto test) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) n += test(img.Pixel(x, y)) ? 1 : 0;
    return n;
  };
  auto isGold = [](Color c) { return c.r > 0.8f && c.g > 0.55f && c.b < 0.45f; };
  auto isPaper = [](Color c) { return (c.r > 0.75f && c.g < 0.45f) || (c.b > 0.8f && c.r < 0.4f && c.g < 0.7f); };
  const int goldBefore = count(isGold), paperBefore = count(isPaper);

  camera->SuccessVfx()->SetActive(true);
  camera->ConfettiVfx()->SetActive(true);
  Frames(25);
  ASSERT_TRUE(Draw(img, "camera_success_confetti.png"));
  EXPECT_GT(count(isGold), goldBefore + 300) << "gold sparks on screen";
  EXPECT_GT(count(isPaper), paperBefore + 300) << "confetti on screen";
}

}  // namespace
