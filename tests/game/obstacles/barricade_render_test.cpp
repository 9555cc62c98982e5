// The police barricade drawn off-screen from where the game camera stands
// when the crowd has stopped in front of it: red and white barriers, the
// health bar over them, the police soldiers behind. Tolerant checks only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/obstacles/barricade_content.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/health_bar.h"
#include "game/obstacles/soldier.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scene_shots.h"

namespace {

using sw::Color;
using sw::Vector3;

class BarricadeRenderTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    auto renderer = sw::CreateOffscreenRenderer({}, &error);
    // Skipping in SetUp keeps the test body from running, but TearDown still runs, so it has to
    // cope with a null render system.
    if (!renderer) GTEST_SKIP() << "no off-screen GL: " << error;
    renderSystem = std::make_unique<sw::RenderSystem>(std::move(renderer));
    content::RegisterBarricadeContent();
  }
  void TearDown() override {
    // The renderer goes first, then pending destroys are carried out while the engine is still up,
    // and the templates are cleared last.
    renderSystem.reset();
    FlushDestroys();
    EngineTest::TearDown();
    sw::Templates::Clear();
  }

  template <typename Test>
  static float Share(const sw::Camera& cam, const sw::Image& img, Vector3 world, int half, Test test) {
    return sw::test::ShareAround(cam, img, world, half, test);
  }
  bool RenderView(sw::Image& img, const std::string& name) {
    // Needs the render system, which exists only when SetUp was not skipped.
    return sw::test::RenderSceneView(*renderSystem, img, name);
  }
  std::unique_ptr<sw::RenderSystem> renderSystem;
};

TEST_F(BarricadeRenderTest, BarriersBarAndSoldiersReadFromTheGameCamera) {
  sw::GameObject* segment = sw::Templates::Spawn("Segment_Barricade_25");
  ASSERT_NE(segment, nullptr);
  auto* barricade = segment->GetComponentInChildren<BarricadeObstacle>();
  ASSERT_NE(barricade, nullptr);
  // A copy of the position; the crowd, the sample points and the second camera place are all
  // measured from it.
  const Vector3 at = barricade->transform()->position();

  // A crowd standing up the road, short of the barricade's trigger.
  content::PlayerTemplateSettings settings;
  settings.ballsAmmount = 20;
  content::RegisterPlayerContent(settings);
  PlayerBall* ball = sw::Templates::Spawn(content::kPlayerTemplateName)->GetComponent<PlayerBall>();
  // StartMove is never called, so the crowd stays 18 units up the road and the barricade is
  // undamaged in the first picture.
  ball->Init(at + Vector3(18.0f, 0.0f, 0.0f), {80.0f, 1.0f, 10.0f}, BallParameters(0));
  StepSeconds(1.0);

  // The game camera's place behind and above the ball, looking down the road.
  sw::GameObject* camObject = sw::GameObject::Create("Camera");
  camObject->SetTag("MainCamera");
  // From 19 units above the ball and tilted down 38 degrees, the middle of the view meets the road
  // about 24 units ahead, some 9 past the ball.
  camObject->transform()->SetPositionAndRotation(ball->transform()->position() + Vector3(15.0f, 19.0f, 0.0f),
                                                 sw::Quaternion::Euler(38.0f, 270.0f, 0.0f));
  auto* cam = camObject->AddComponent<sw::Camera>();
  cam->fieldOfView = 60.0f;

  sw::Image img;
  ASSERT_TRUE(RenderView(img, "barricade_game_view.png"));

  // Red has to lead both other channels by 0.3, so a bright white such as (0.9, 0.9, 0.9) does not
  // count.
  auto isRed = [](Color c) { return c.r > 0.5f && c.r > c.g + 0.3f && c.r > c.b + 0.3f; };
  auto isWhite = [](Color c) { return c.r > 0.65f && c.g > 0.65f && c.b > 0.65f; };
  // The limit on red keeps out pale blues: (0.5, 0.7, 0.9) is blue enough but too light.
  auto isPoliceBlue = [](Color c) { return c.b > c.r + 0.08f && c.b > c.g + 0.04f && c.r < 0.35f; };

  float red = 0.0f, white = 0.0f;
  // Samples run across the barrier in half-unit steps and the best share is kept, so the test does
  // not depend on where a stripe falls.
  for (float z = -4.0f; z <= 4.0f; z += 0.5f) {
    red = std::max(red, Share(*cam, img, at + Vector3(0.1f, 0.95f, z), 1, isRed));
    white = std::max(white, Share(*cam, img, at + Vector3(0.1f, 0.95f, z), 1, isWhite));
  }
  EXPECT_GT(red, 0.5f) << "red barrier stripes";
  EXPECT_GT(white, 0.5f) << "white barrier stripes";
  HealthBar* bar = barricade->healthSlider.Get();
  EXPECT_GT(Share(*cam, img, bar->transform()->position() + Vector3(0.0f, 0.0f, 0.8f), 2, isRed), 0.6f)
      << "the health bar's fill";
  float blue = 0.0f;
  // The best soldier decides, so one in clear view is enough when others are hidden.
  for (const auto& soldier : barricade->soldiers)
    blue =
        std::max(blue, Share(*cam, img, soldier->transform()->position() + Vector3(0.0f, 1.0f, 0.0f), 1, isPoliceBlue));
  EXPECT_GT(blue, 0.3f) << "a soldier's dark blue uniform above the barriers";

  // Closer, as the camera frames the fight; then beaten down, mid-destruction.
  camObject->transform()->SetPosition(at + Vector3(9.0f, 10.0f, 0.0f));
  ASSERT_TRUE(RenderView(img, "barricade_fight_view.png"));
  // Hits past zero change nothing, so 25 calls only have to be at least the barricade's hit
  // points.
  for (int i = 0; i < 25; ++i) barricade->ReceiveAttackDamage();
  // Must stay shorter than the time until the barricade is destroyed, because the bar's transform
  // is still read below.
  StepSeconds(0.35);
  ASSERT_TRUE(RenderView(img, "barricade_destroyed.png"));
  // The bar is hidden at zero hit points, so not even one red pixel may remain at its centre.
  EXPECT_EQ(Share(*cam, img, bar->transform()->position(), 2, isRed), 0.0f) << "the bar is gone";
}

}  // namespace
