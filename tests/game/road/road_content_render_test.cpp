// The road templates drawn off-screen: road colour on the surface, kerb
// stripes at the edges, the finish plate at the end. Tolerant checks only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "game/road/road.h"
#include "game/road/road_content.h"
#include "tests/game/road/road_test_support.h"
#include "tests/support/scene_shots.h"

namespace {

using sw::Color;
using sw::Vector3;

// Lit, so compare the hue: a blue-grey with red and green close together
// (the sky has far more green than red), brighter than mid grey.
bool IsRoadColour(Color c) { return c.b > c.r + 0.04f && c.b > c.g && std::fabs(c.g - c.r) < 0.15f && c.r > 0.3f; }

class RoadRenderTest : public road_test::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    std::string error;
    auto renderer = sw::CreateOffscreenRenderer({}, &error);
    if (!renderer) GTEST_SKIP() << "no off-screen GL: " << error;
    renderSystem = std::make_unique<sw::RenderSystem>(std::move(renderer));
  }
  void TearDown() override {
    renderSystem.reset();
    RoadTest::TearDown();
  }

  template <typename Test>
  static float Share(const sw::Camera& cam, const sw::Image& img, Vector3 world, int half, Test test) {
    return sw::test::ShareAround(cam, img, world, half, test);
  }
  bool RenderView(sw::Image& img, const std::string& name) {
    return sw::test::RenderSceneView(*renderSystem, img, name);
  }
  std::unique_ptr<sw::RenderSystem> renderSystem;
};

TEST_F(RoadRenderTest, RoadSurfaceKerbsAndFinishAreVisible) {
  Road* road = sw::Templates::Spawn("Road")->GetComponent<Road>();
  road->SpawnSegments(road_test::Templates({"Segment_Straight", "Segment_End"}));
  road->Init();

  // Behind and above the spawn point, looking down the road (-x).
  sw::GameObject* camObject = sw::GameObject::Create("Camera");
  camObject->SetTag("MainCamera");
  camObject->transform()->SetPosition({8.0f, 14.0f, 0.0f});
  camObject->transform()->LookAt({-40.0f, 0.0f, 0.0f});
  auto* cam = camObject->AddComponent<sw::Camera>();

  sw::Image img;
  ASSERT_TRUE(RenderView(img, "road_templates.png"));

  auto isRoad = [](Color c) { return IsRoadColour(c); };
  auto isRedKerb = [](Color c) { return c.r > 0.5f && c.r > c.g + 0.3f && c.r > c.b + 0.3f; };
  auto isFinish = [](Color c) { return c.r > 0.6f && c.g > 0.4f && c.b < c.g - 0.2f; };

  EXPECT_GT(Share(*cam, img, {-20.0f, 0.0f, 2.5f}, 6, isRoad), 0.8f) << "road surface";
  EXPECT_GT(Share(*cam, img, {-60.0f, 0.0f, -2.5f}, 4, isRoad), 0.8f) << "road surface further on";
  // Kerb stripes along the right edge: some red among them.
  float kerb = 0.0f;
  for (float x = -12.0f; x > -40.0f; x -= 4.0f)
    kerb = std::max(kerb, Share(*cam, img, {x, 0.15f, 5.25f}, 2, isRedKerb));
  EXPECT_GT(kerb, 0.5f) << "kerb stripes";

  // Close to the end: the finish plate and its gate.
  camObject->transform()->SetPosition({-95.0f, 10.0f, 0.0f});
  camObject->transform()->LookAt({-125.0f, 0.0f, 0.0f});
  ASSERT_TRUE(RenderView(img, "road_end.png"));
  EXPECT_GT(Share(*cam, img, {-125.0f, 0.0f, 2.5f}, 4, isFinish), 0.8f) << "finish plate";
  EXPECT_GT(Share(*cam, img, {-111.5f, 5.2f, 0.0f}, 3, isRedKerb), 0.8f) << "gate banner";
}

TEST_F(RoadRenderTest, RoadTurnsAtARightBend) {
  Road* road = sw::Templates::Spawn("Road")->GetComponent<Road>();
  road->SpawnSegments(
      road_test::Templates({"Segment_Straight", "Segment_BendRight", "Segment_Straight", "Segment_End"}));
  road->Init();
  sw::GameObject* camObject = sw::GameObject::Create("Camera");
  camObject->SetTag("MainCamera");
  camObject->transform()->SetPosition({-150.0f, 45.0f, 10.0f});
  camObject->transform()->LookAt({-180.0f, 0.0f, 10.0f});
  auto* cam = camObject->AddComponent<sw::Camera>();

  sw::Image img;
  ASSERT_TRUE(RenderView(img, "road_bend.png"));
  auto isRoad = [](Color c) { return IsRoadColour(c); };
  EXPECT_GT(Share(*cam, img, {-160.0f, 0.0f, 2.5f}, 4, isRoad), 0.8f) << "lead-in";
  EXPECT_GT(Share(*cam, img, {-185.0f, 0.0f, -2.0f}, 4, isRoad), 0.8f) << "corner";
  EXPECT_GT(Share(*cam, img, {-187.5f, 0.0f, 25.0f}, 4, isRoad), 0.8f) << "after the turn";
  EXPECT_LT(Share(*cam, img, {-170.0f, 0.0f, 25.0f}, 4, isRoad), 0.2f) << "inside the turn is off the road";
}

}  // namespace
