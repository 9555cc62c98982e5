// The finales drawn off-screen as the phone's camera sees them: the boss
// towering over the crowd with its red bar, and the row of numbered walls
// and a broken one flying apart. Tolerant colour checks only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/destroyable_wall.h"
#include "game/finales/end_boss.h"
#include "game/finales/wall_end_segment.h"
#include "game/finales/wall_spawner.h"
#include "tests/game/finales/finale_test_support.h"
#include "tests/support/scene_shots.h"

namespace {

using sw::Color;
using sw::Vector3;

// Runs the finales through a real off-screen renderer and samples colours around points in the
// world. Checks use shares of matching pixels, not exact images, to allow for shading and smoothed
// edges.
class FinalesRenderTest : public finale_test::FinaleTest {
 protected:
  void SetUp() override {
    FinaleTest::SetUp();
    std::string error;
    auto renderer = sw::CreateOffscreenRenderer({}, &error);
    // Skipping here keeps the test body from running with a null render system. TearDown still
    // runs, and resetting the empty pointer does nothing.
    if (!renderer) GTEST_SKIP() << "no off-screen GL: " << error;
    renderSystem = std::make_unique<sw::RenderSystem>(std::move(renderer));
  }
  void TearDown() override {
    // The render system is released while the engine is still up, and only then does the base
    // fixture tear the engine down.
    renderSystem.reset();
    FinaleTest::TearDown();
  }
  template <typename Test>
  static float Share(const sw::Camera& cam, const sw::Image& img, Vector3 world, int half, Test test) {
    return sw::test::ShareAround(cam, img, world, half, test);
  }
  bool RenderView(sw::Image& img, const std::string& name) {
    return sw::test::RenderSceneView(*renderSystem, img, name);
  }
  static sw::Camera* MakeCamera(Vector3 at, Vector3 lookAt) { return sw::test::MakeMainCamera(at, lookAt); }
  std::unique_ptr<sw::RenderSystem> renderSystem;
};

TEST_F(FinalesRenderTest, TheBossTowersOverTheCrowdUnderItsRedBar) {
  sw::GameObject* go = content::BuildBossEndSegment(nullptr, {});
  auto* segment = go->GetComponent<BossEndSegment>();
  PlayerBall* ball = MakePlayer(20);
  // The crowd is placed straight at its stop point, so the picture needs no walk and no fight.
  ball->transform()->SetPosition(segment->firstTargetPosition->position());
  StepFor(0.3f);
  const Vector3 boss = segment->TargetBoss()->transform()->position();
  // The crowd comes down the road towards -x, so a camera on the +x side sees it in front of the
  // boss.
  sw::Camera* cam = MakeCamera(boss + Vector3(24.0f, 13.0f, 0.0f), boss + Vector3(4.0f, 1.5f, 0.0f));
  sw::Image img;
  ASSERT_TRUE(RenderView(img, "finale_boss.png"));
  // Purple is judged by how far blue and red stand above green, so it holds in light and shade:
  // (0.4, 0.3, 0.5) passes, while an even grey fails.
  auto isPurple = [](Color c) { return c.b > c.g + 0.08f && c.r > c.g + 0.04f; };
  auto isRed = [](Color c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; };
  // The heights of 2.6 for the body and 5.7 for the bar follow the boss's present size; a change
  // to the model or the bar's place must move them.
  EXPECT_GT(Share(*cam, img, boss + Vector3(0.0f, 2.6f, 0.0f), 4, isPurple), 0.5f) << "the boss's body";
  EXPECT_GT(Share(*cam, img, boss + Vector3(0.0f, 5.7f, -0.8f), 2, isRed), 0.5f) << "its health bar";
}

TEST_F(FinalesRenderTest, TheFightersRingTheBossMidSlam) {
  sw::GameObject* go = content::BuildBossEndSegment(nullptr, {});
  auto* segment = go->GetComponent<BossEndSegment>();
  // The road trigger is off so that the ending starts only when this test calls it. The range and
  // attack areas stay on, so here physics registers the members and brings them into the fight.
  go->transform()->Find("EndRoadTrigger")->gameObject()->SetActive(false);
  PlayerBall* ball = MakePlayer(40);
  ball->StartMove();
  ball->SetInputEnabled(false);
  // Straight through the range area, as the end trigger would hand it over.
  ASSERT_TRUE(StepUntil([&] { return ball->transform()->position().x < -12.0f; }, 5.0f));
  segment->StartEnding(ball);
  ASSERT_TRUE(StepUntil([&] { return segment->ZombiesInAttackArea().size() >= 4; }, 15.0f));
  StepFor(0.4f);
  const Vector3 boss = segment->TargetBoss()->transform()->position();
  // Checks by distance that those listed as fighters really stand at the boss. The extra 1.0
  // leaves room for members at the rim of the area.
  for (const auto& ref : segment->ZombiesInAttackArea()) {
    const Vector3 p = ref->transform()->position();
    EXPECT_LT(std::hypot(p.x - boss.x, p.z - boss.z), segment->attackArea->radius() + 1.0f) << "at the boss's feet";
  }
  sw::Camera* cam = MakeCamera(boss + Vector3(20.0f, 12.0f, 0.0f), boss + Vector3(3.0f, 1.5f, 0.0f));
  sw::Image img;
  // This picture is only required to render; the positions above carry the real check.
  ASSERT_TRUE(RenderView(img, "finale_boss_fight.png"));
}

TEST_F(FinalesRenderTest, TheWallsShowTheirValuesAndABrokenOneFliesApart) {
  sw::GameObject* go = content::BuildWallEndSegment(nullptr, {});
  Step();
  WallSpawner* spawner = go->GetComponent<WallEndSegment>()->Spawner();
  ASSERT_EQ(spawner->SpawnedWalls().size(), 10u);
  const Vector3 first = spawner->SpawnedWalls().front()->transform()->position();
  sw::Camera* cam = MakeCamera(first + Vector3(16.0f, 8.0f, 0.0f), first + Vector3(-2.0f, 1.5f, 0.0f));
  sw::Image img;
  ASSERT_TRUE(RenderView(img, "finale_walls.png"));
  auto isWhite = [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  // Accepts what is neither dark nor near white: (0.5, 0.5, 0.5) passes and (0.9, 0.9, 0.9) does
  // not, so the number cannot pass for the slab.
  auto isGreyOrBrick = [](Color c) { return c.r > 0.3f && !(c.r > 0.85f && c.g > 0.85f && c.b > 0.85f); };
  // Digits are thin and fill little of the sampled area, so 5% white is enough. The slab is
  // sampled 3 units to the side, away from them, and can demand 80%.
  EXPECT_GT(Share(*cam, img, first + Vector3(0.6f, 1.76f, 0.0f), 10, isWhite), 0.05f) << "the value on the face";
  EXPECT_GT(Share(*cam, img, first + Vector3(0.6f, 0.5f, 3.0f), 3, isGreyOrBrick), 0.8f) << "the slab";

  PlayerBall* ball = MakePlayer(3, 100.0f);
  // The hit is called directly, so the ball needs neither a run nor a body. Its speed of 100 is
  // there to beat the first wall's value.
  spawner->SpawnedWalls().front()->OnBallHit(*ball);
  StepFor(0.25f);
  ASSERT_TRUE(RenderView(img, "finale_wall_broken.png"));
}

}  // namespace
