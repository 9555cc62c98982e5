// Render components in a headless engine: camera conversions, renderer
// bounds, particle lifetime, and the demo scene drawn off-screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_light.h"
#include "engine/render/text_label.h"
#include "engine/showcase/demo_draw_list.h"
#include "engine/showcase/demo_scene.h"

namespace sw {
namespace {

// Every test starts and ends with a reset engine, since the objects the tests create are never
// deleted by hand. The fixed 540x960 screen is what lets the expectations use literal pixels such
// as the centre at 270, 480.
struct RenderScene : ::testing::Test {
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(540, 960);
  }
  void TearDown() override { Engine::Get().Reset(); }
  // Each tick is 1/60 s, so n frames advance the engine by n/60 s: 40 frames are about 0.67 s.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Tick(1.0 / 60.0);
  }
  // The position is set before LookAt because the facing is worked out from where the camera
  // stands; the other order would aim it from the origin.
  static Camera* MakeCamera(Vector3 pos, Vector3 lookAt) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(pos);
    go->transform()->LookAt(lookAt);
    return go->AddComponent<Camera>();
  }
};

TEST_F(RenderScene, WorldToScreenAndBackAgree) {
  Camera* cam = MakeCamera({0, 5, -10}, {0, 0, 0});
  // The point looked at is the screen centre, at its distance.
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 270, 0.5f);
  EXPECT_NEAR(centre.y, 480, 0.5f);
  // The camera is 5 up and 10 back, so the distance is sqrt(25 + 100), about 11.18. The target
  // lies on the view axis, where depth and straight-line distance are the same.
  EXPECT_NEAR(centre.z, std::sqrt(125.0f), 1e-3f);
  // Right is right, up is up (origin at the bottom left).
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 480);
  for (Vector3 p : {Vector3(1, 2, 3), Vector3(-3, 0, 8), Vector3(0.5f, -1, -2)}) {
    // The z of a screen point is its depth, and ScreenToWorldPoint needs it to find the way back.
    // The three points lie off the axis and in front of the camera.
    Vector3 s = cam->WorldToScreenPoint(p);
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
    // A ray has no depth to compare, so its direction is checked instead: the dot product of two
    // unit vectors is 1 only when p lies along the ray.
    Ray ray = cam->ScreenPointToRay({s.x, s.y});
    Vector3 toP = (p - ray.origin).normalized();
    EXPECT_NEAR(Vector3::Dot(toP, ray.direction), 1.0f, 1e-4f);
  }
  // The offset from the camera is (0, 0, -10); along the view direction (0, -5, 10) / 11.18 that
  // is about -8.9, hence a negative depth.
  EXPECT_LT(cam->WorldToScreenPoint({0, 5, -20}).z, 0) << "behind the camera";
}

TEST_F(RenderScene, MainCameraPrefersTheTaggedOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 1});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 1});
  // Without a tag the greater depth decides, so b wins here. The tag given to a below outweighs
  // that depth, but only while a's object is active.
  b->depth = 5;
  EXPECT_EQ(Camera::main(), b);
  a->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), b);
  // Destroyed at once rather than with Destroy, because no frame runs before the next check. What
  // is left is a tagged but inactive camera, which does not count.
  DestroyImmediate(b->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderScene, BoundsFollowTheTransformAndComposedModelsDrawEveryPart) {
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetPosition({2, 1, 3});
  body->transform()->SetLocalScale({1, 2, 1});
  auto* r = body->AddComponent<MeshRenderer>(PrimitiveMesh::Capsule, Color::red());
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 2, 1e-4f);
  EXPECT_NEAR(b.center.y, 1, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2, 1e-3f);  // capsule is 2 tall, scaled by 2
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-3f);
  // A quarter turn about z lays the long axis along x, so the half-width grows from 0.5 to 2. The
  // bounds are asked for again because b still holds the values from before the turn.
  body->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  EXPECT_NEAR(r->bounds().extents.x, 2, 1e-3f);

  GameObject* head = GameObject::Create("Head", body->transform());
  head->AddComponent<MeshRenderer>(PrimitiveMesh::Sphere, Color::white());
  RenderSystem rs(std::make_unique<NullRenderer>());
  DrawList list;
  rs.Collect(list);
  EXPECT_EQ(list.meshes.size(), 2u);
  head->SetActive(false);
  // The same list is filled a second time. One mesh and not three shows that Collect replaces the
  // old contents instead of adding to them.
  rs.Collect(list);
  EXPECT_EQ(list.meshes.size(), 1u);
}

TEST_F(RenderScene, ASceneLightLightsTheFrameWhileItIsEnabled) {
  // Only Collect is called in this test, so no renderer is needed.
  RenderSystem rs(nullptr);
  rs.lighting().fogColor = Color(1, 0, 0);
  Camera* cam = MakeCamera({0, 5, -10}, {0, 0, 0});
  cam->horizonSky = true;
  DrawList list;
  rs.Collect(list);
  EXPECT_EQ(list.lighting.fogColor, Color(1, 0, 0)) << "the render system's own light";
  EXPECT_TRUE(list.camera.horizonSky);

  GameObject* go = GameObject::Create("Light");
  auto* light = go->AddComponent<SceneLight>();
  // A second fog colour, unlike the render system's red, tells which of the two lightings reached
  // the draw list.
  light->lighting.fogColor = Color(0, 1, 0);
  light->lighting.groundHeight = 2.0f;
  auto* figure = GameObject::Create("Figure")->AddComponent<MeshRenderer>(PrimitiveMesh::Box, Color::white());
  figure->castShadow = true;
  rs.Collect(list);
  EXPECT_EQ(list.lighting.fogColor, Color(0, 1, 0));
  ASSERT_EQ(list.shadows.size(), 1u);
  EXPECT_FLOAT_EQ(list.shadows[0].position.y, 2.0f) << "shadows on the scene's ground";

  // The component still exists with its values; deactivating its object is enough to take it out
  // of the frame.
  go->SetActive(false);
  rs.Collect(list);
  EXPECT_EQ(list.lighting.fogColor, Color(1, 0, 0)) << "back to its own once the scene's is gone";
}

TEST_F(RenderScene, ParticleBurstPlaysFinishesAndStops) {
  GameObject* go = GameObject::Create("Fx");
  ParticleSettings s;
  s.burstCount = 20;
  s.startLifetime = 0.5f;
  s.lifetimeVariation = 0;
  s.duration = 0.1f;
  auto* ps = go->AddComponent<ParticleSystem>(s);
  EXPECT_FALSE(ps->IsPlaying());
  // A system that was never played is neither playing nor finished, so isFinished cannot be read
  // as "not playing".
  EXPECT_FALSE(ps->isFinished());
  ps->Play();
  Frames(2);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->particleCount(), 20);
  // With the two frames above this makes 42/60 = 0.7 s, against a 0.1 s emission and a fixed 0.5 s
  // life.
  Frames(40);  // well past the lifetime
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->isFinished());

  ps->settings().looping = true;
  ps->settings().rateOverTime = 100;
  ps->Play();
  // One second is ten times the 0.1 s duration, so without looping the stream would have ended by
  // now.
  Frames(60);
  EXPECT_TRUE(ps->IsPlaying()) << "a looping stream keeps going";
  // Stop ends the emission only; the particles already in the air live out their 0.5 s within the
  // 60 frames that follow.
  ps->Stop();
  Frames(60);
  EXPECT_TRUE(ps->isFinished()) << "stopped stream lets its particles die";
}

TEST_F(RenderScene, ParticlesFallWithGravityAndFadeOverLife) {
  ParticleSettings s;
  s.burstCount = 50;
  s.startSpeed = 0;
  s.spawnRadius = 0;
  s.startLifetime = 1.0f;
  s.lifetimeVariation = 0;
  // Both start colours are the same, so that the fade can be checked with one expected value for
  // all particles.
  s.startColor = s.startColor2 = Color(1, 0, 0, 1);
  s.endColor = Color(0, 0, 1, 0);
  ParticleEmitter e(s);
  e.Play();
  // A step of no length comes first, so that the 25 steps of 0.02 s after it add up to 0.5 s, half
  // of the one-second life.
  e.Update(0.0f, {0, 10, 0}, {});
  for (int i = 0; i < 25; ++i) e.Update(0.02f, {0, 10, 0}, {});
  ASSERT_EQ(e.particles().size(), 50u);
  for (const Particle& p : e.particles()) {
    // With no start speed and no spawn radius, only gravity can carry a particle more than one
    // unit below its spawn height of 10.
    EXPECT_LT(p.position.y, 9.0f);
    Color c = e.ColorOf(p);
    EXPECT_NEAR(c.a, 0.5f, 0.05f);
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
  }
}

TEST_F(RenderScene, HeadlessRenderPhaseDrawsNothingUnlessAScreenshotIsAsked) {
  RenderSystem rs(std::make_unique<NullRenderer>());
  GameObject::Create("Thing")->AddComponent<MeshRenderer>();
  // The render system is not called here; the engine's tick reaches it.
  Frames(1);
  EXPECT_TRUE(rs.lastDrawList().meshes.empty());
  ScopedLogCapture log;
  rs.RequestScreenshot("/tmp/never.png");
  Frames(1);
  EXPECT_FALSE(rs.screenshotWritten());
  EXPECT_TRUE(log.Contains("Screenshot"));
}

TEST_F(RenderScene, DemoSceneRendersOffscreenToAPng) {
  std::string error;
  auto renderer = CreateOffscreenRenderer({}, &error);
  // A machine without off-screen rendering skips the test instead of failing it.
  if (!renderer) GTEST_SKIP() << error;
  RenderSystem rs(std::move(renderer));
  BuildDemoScene({.members = 200, .sound = false});
  Frames(5);
  std::string dir =
      std::getenv("SWARMWAY_SCREENSHOT_DIR") ? std::getenv("SWARMWAY_SCREENSHOT_DIR") : ::testing::TempDir();
  std::string path = dir + "/demo_scene.png";
  rs.RequestScreenshot(path);
  // The request is only noted; the picture is taken while the next frame renders.
  Frames(1);
  ASSERT_TRUE(rs.screenshotWritten());
  const DrawList& list = rs.lastDrawList();
  EXPECT_GE(list.meshes.size(), 200u);
  EXPECT_EQ(list.shadows.size(), 200u);
  ASSERT_EQ(list.labels.size(), 2u);
  EXPECT_GT(list.particles.size(), 0u) << "the opening burst is in the air";
  // More than 200 meshes in at most 30 draw calls is possible only if equal meshes are drawn
  // together.
  EXPECT_LE(rs.renderer().LastStats().drawCalls, 30);

  Image img;
  ASSERT_TRUE(rs.renderer().ReadPixels(img));
  // Road colour where the road is, members blue where the crowd is.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Vector3 road = cam->WorldToScreenPoint({1.6f, 0, DemoLayout::kCrowdZ + 9.0f});
  // Screen points count y from the bottom and image rows from the top, hence the flip: in a
  // 960-row image y = 0 is row 959.
  Color c = img.Pixel(static_cast<int>(road.x), img.height - 1 - static_cast<int>(road.y));
  EXPECT_GT(c.r, 0.7f);
  EXPECT_GT(c.b, 0.75f);
  EXPECT_LT(std::fabs(c.r - c.g), 0.12f);
  Vector3 crowd = cam->WorldToScreenPoint({1.5f, 0.4f, DemoLayout::kCrowdZ - 1.0f});
  int blue = 0;
  for (int y = -20; y <= 20; ++y)
    for (int x = -20; x <= 20; ++x) {
      Color p = img.Pixel(static_cast<int>(crowd.x) + x, img.height - 1 - static_cast<int>(crowd.y) + y);
      // A pixel counts as blue when blue is strong and clearly above red, which leaves room for
      // shading. More than a fifth of the 41 x 41 = 1681 pixels must pass, so at least 337.
      blue += p.b > 0.55f && p.b > p.r + 0.25f;
    }
  EXPECT_GT(blue, 41 * 41 / 5);
}

}  // namespace
}  // namespace sw
