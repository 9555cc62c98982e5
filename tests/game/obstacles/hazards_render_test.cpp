// The hazard and pickup templates drawn off-screen: each reads by its colour
// where it stands (dark spike plate with steel on it, a black pit in an
// orange rim, a red-and-white bar, a red button, gold coins, a yellow bolt).
// Tolerant checks only; SWARMWAY_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "game/obstacles/hazards_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scene_shots.h"

namespace {

using sw::Color;
using sw::Vector3;

// Spawns hazard, pickup and road segment templates, draws them into an image off-screen, and
// measures how much of the picture around a world point passes a colour test. SetUp makes the
// renderer and registers the templates, RenderView then fills the image, and Share reads it back
// through the camera that looked at the scene. The expectations are minimum shares, so shading and
// edges may vary. Where no renderer can be made the tests are skipped.
class HazardsRenderTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    auto renderer = sw::CreateOffscreenRenderer({}, &error);
    if (!renderer) GTEST_SKIP() << "no off-screen GL: " << error;
    renderSystem = std::make_unique<sw::RenderSystem>(std::move(renderer));
    content::RegisterHazardsContent();
  }
  // Runs after a skipped SetUp too, when renderSystem is still empty and reset does nothing.
  // Otherwise the renderer is released before the engine is torn down.
  void TearDown() override {
    renderSystem.reset();
    EngineTest::TearDown();
    sw::Templates::Clear();
  }

  static sw::Camera* LookFrom(Vector3 at, Vector3 target) { return sw::test::MakeMainCamera(at, target); }

  template <typename Test>
  static float Share(const sw::Camera& cam, const sw::Image& img, Vector3 world, int half, Test test) {
    return sw::test::ShareAround(cam, img, world, half, test);
  }
  bool RenderView(sw::Image& img, const std::string& name) {
    return sw::test::RenderSceneView(*renderSystem, img, name);
  }
  std::unique_ptr<sw::RenderSystem> renderSystem;
};

// Blue must lie well under green: 0.9, 0.7, 0.1 passes, while white fails because 1 is not below
// 0.75.
bool IsGold(Color c) { return c.r > 0.55f && c.g > 0.35f && c.b < c.g - 0.25f; }
bool IsBlack(Color c) { return c.r < 0.12f && c.g < 0.12f && c.b < 0.12f; }
// The gap between red and green keeps yellow out: 0.9, 0.5, 0.1 passes, but with green at 0.8 it
// fails, since 0.8 is not below 0.7.
bool IsOrange(Color c) { return c.r > 0.6f && c.g > 0.25f && c.g < c.r - 0.2f && c.b < 0.3f; }
bool IsRed(Color c) { return c.r > 0.5f && c.g < c.r - 0.3f && c.b < c.r - 0.3f; }
bool IsDark(Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.35f; }
// Compares red with blue, so a light grey such as 0.7, 0.7, 0.75 passes and gold, with little
// blue, does not.
bool IsSteel(Color c) { return c.r > 0.5f && c.b > 0.5f && std::abs(c.r - c.b) < 0.2f; }

TEST_F(HazardsRenderTest, EachHazardAndPickupReadsByItsColour) {
  sw::Templates::Spawn(content::kSpikesTemplateName)->transform()->SetPosition({0, 0, -4});
  sw::Templates::Spawn(content::kRoadHoleTemplateName)->transform()->SetPosition({0, 0, 4});
  sw::GameObject* coin = sw::Templates::Spawn(content::kCoinTemplateName);
  coin->transform()->SetPosition({-8, 0, -3});
  sw::GameObject* bolt = sw::Templates::Spawn(content::kBoltTemplateName);
  bolt->transform()->SetPosition({-8, 0, 3});
  sw::Templates::Spawn(content::kButtonSpikesTemplateName)->transform()->SetPosition({-16, 0, 0});
  sw::Camera* cam = LookFrom({12.0f, 14.0f, 0.0f}, {-7.0f, 0.0f, 0.0f});
  sw::Image img;
  ASSERT_TRUE(RenderView(img, "hazards_close.png"));
  EXPECT_GT(Share(*cam, img, {0.0f, 0.02f, 4.0f}, 3, IsBlack), 0.7f) << "the pit";
  EXPECT_GT(Share(*cam, img, {1.62f, 0.16f, 4.0f}, 1, IsOrange), 0.5f) << "the rim";
  EXPECT_GT(Share(*cam, img, {-8.0f, 1.2f, 3.0f}, 2, IsGold), 0.3f) << "a yellow bolt";
  // Steel and plate are looked for around nearly the same point and share its pixels, hence the
  // low limits here and on the next check.
  EXPECT_GT(Share(*cam, img, {0.0f, 0.3f, -4.0f}, 8, IsSteel), 0.2f) << "steel spikes";
  EXPECT_GT(Share(*cam, img, {0.0f, 0.1f, -4.0f}, 10, IsDark), 0.1f) << "on a dark plate";
  EXPECT_GT(Share(*cam, img, {-8.0f, 0.9f, -3.0f}, 2, IsGold), 0.6f) << "a gold coin";
  EXPECT_GT(Share(*cam, img, {-16.0f, 0.4f, -3.0f}, 3, IsRed), 0.6f) << "a red button";
}

TEST_F(HazardsRenderTest, SegmentsCarryTheirObjects) {
  for (const content::HazardSegmentInfo& info : content::HazardSegments()) {
    SCOPED_TRACE(info.name);
    sw::GameObject* segment = sw::Templates::Spawn(info.name);
    ASSERT_NE(segment, nullptr);
    sw::Camera* cam = LookFrom({10.0f, 16.0f, 0.0f}, {-40.0f, 0.0f, 0.0f});
    sw::Image img;
    ASSERT_TRUE(RenderView(img, "hazards_" + info.name + ".png"));
    // Some gold, red or steel somewhere down the road.
    int seen = 0;
    // Probes 30 steps along the road by 5 across it, 150 points in all. A point adds 1 when more
    // than half of its surroundings are gold, red or black, and at least four such points are
    // needed.
    for (float x = -10.0f; x > -70.0f; x -= 2.0f)
      for (float z = -4.0f; z <= 4.0f; z += 2.0f)
        seen += Share(*cam, img, {x, 0.5f, z}, 1, [](Color c) { return IsGold(c) || IsRed(c) || IsBlack(c); }) > 0.5f;
    EXPECT_GT(seen, 3);
    // The segment and its camera go before the next pass, and the tick lets the removal take
    // effect, so the next picture shows one segment.
    sw::Destroy(segment);
    sw::Destroy(cam->gameObject());
    sw::Engine::Get().Tick(0.02);
  }
}

}  // namespace
