// The effects drawn off-screen in front of a runner's camera: member death
// bursts beside the crowd and a gate breaking ahead, then the camera's
// success and confetti effects. Tolerant checks of colour where each effect
// plays; SWARMWAY_SCREENSHOT_DIR=dir keeps the PNGs for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/effects/vfx_manager.h"
#include "tests/game/effects/effects_test_support.h"
#include "tests/support/offscreen_gl.h"

namespace {

using sw::Color;
using sw::Vector3;

class EffectsRenderTest : public sw::test::OffscreenGlSuite<effects_test::EffectsTest> {
 protected:
  void SetUp() override {
    OffscreenGlSuite::SetUp();
    if (IsSkipped()) return;
    // Gathers the scene; the suite's renderer draws it.
    collector = std::make_unique<sw::RenderSystem>(nullptr);
    BuildStage();
    camera = MakeCamera({0.0f, 6.5f, -9.0f}, {0.0f, 0.8f, 6.0f});
    camera->GetComponent<sw::Camera>()->backgroundColor = Color::FromHex(0x8FD3FF);
    vfx = sw::Templates::Spawn(content::kVFXManagerName)->GetComponent<VFXManager>();
    vfx->Initialize();
    vfx->LoadContent();
  }
  void TearDown() override {
    collector.reset();
    OffscreenGlSuite::TearDown();
  }

  // A stretch of road with a little crowd on it.
  void BuildStage() {
    sw::GameObject* road = sw::GameObject::Create("Road");
    road->transform()->SetPosition({0.0f, -0.1f, 20.0f});
    road->transform()->SetLocalScale({10.0f, 0.2f, 80.0f});
    road->AddComponent<sw::MeshRenderer>(sw::PrimitiveMesh::Box, Color(0.62f, 0.67f, 0.78f));
    for (int i = 0; i < 12; ++i) {
      sw::GameObject* member = sw::GameObject::Create("Member");
      member->transform()->SetPosition({(i % 4) * 0.8f - 1.2f, 0.5f, (i / 4) * 0.8f - 1.0f});
      member->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
      auto* r = member->AddComponent<sw::MeshRenderer>(sw::PrimitiveMesh::Capsule, Color(0.45f, 0.75f, 0.35f));
      r->contactShade = true;
    }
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

  // Pixels within `half` of the projection of `world` that `test` accepts.
  int Count(const sw::Image& img, Vector3 world, int half, const std::function<bool(Color)>& test) const {
    Vector3 screen = camera->GetComponent<sw::Camera>()->WorldToScreenPoint(world);
    int cx = static_cast<int>(screen.x), cy = img.height - 1 - static_cast<int>(screen.y);
    int hit = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x)
        if (x >= 0 && y >= 0 && x < img.width && y < img.height && test(img.Pixel(x, y))) ++hit;
    return hit;
  }
  int CountScreen(const sw::Image& img, int x0, int y0, int x1, int y1, const std::function<bool(Color)>& test) const {
    int hit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) hit += test(img.Pixel(x, y)) ? 1 : 0;
    return hit;
  }

  std::unique_ptr<sw::RenderSystem> collector;
  effects_test::CameraStandIn* camera = nullptr;
  VFXManager* vfx = nullptr;
};

bool Whitish(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool LeafGreen(Color c) { return c.g > 0.55f && c.g > c.r + 0.12f && c.g > c.b + 0.2f; }
bool GateBlue(Color c) { return c.b > 0.75f && c.b > c.r + 0.3f && c.g < c.b - 0.05f; }
bool Gold(Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.55f; }
// Confetti: strongly saturated colours the sky and the road never show.
bool Saturated(Color c) {
  float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 0.6f && hi - lo > 0.45f && !(c.b > c.r && c.b > c.g && c.g > 0.7f);
}

TEST_F(EffectsRenderTest, DeathBurstsAndAGateBreakReadAsPunchyFeedback) {
  const Vector3 deaths[] = {{-1.6f, 0.0f, 1.2f}, {1.4f, 0.0f, 0.4f}, {0.2f, 0.0f, 2.6f}};
  const Vector3 gate(0.0f, 1.7f, 9.0f);
  sw::Image before;
  ASSERT_TRUE(Draw(before, "effects_before.png"));

  for (Vector3 p : deaths) vfx->DoZombieDeathParticle(p);
  vfx->DoBarrierDestroyVFX({content::kGateBreakGoodVFXName}, gate);
  Step(5);  // 0.08 s: the flash has bloomed, the pieces are flying
  sw::Image img;
  ASSERT_TRUE(Draw(img, "effects_death_and_gate_break.png"));

  for (Vector3 p : deaths) {
    Vector3 centre = p + Vector3(0.0f, 0.5f, 0.0f);
    int lit = Count(img, centre, 14, Whitish) + Count(img, centre, 14, LeafGreen);
    EXPECT_GT(lit - Count(before, centre, 14, Whitish), 120) << "a bright puff where the member died";
  }
  EXPECT_GT(Count(img, gate, 60, GateBlue) - Count(before, gate, 60, GateBlue), 150) << "gate-coloured shards";
  EXPECT_GT(Count(img, gate, 20, Whitish), 150) << "the flash of the break";

  // Later the pieces have flown apart and fallen; the sky is clean again.
  StepSeconds(1.5);
  ASSERT_TRUE(Draw(img, "effects_after.png"));
  EXPECT_LT(Count(img, gate, 60, GateBlue), 20);
}

TEST_F(EffectsRenderTest, SuccessSparklesFillTheMiddleOfTheView) {
  sw::Image img;
  ASSERT_TRUE(Draw(img, "effects_camera_before.png"));
  const int w = img.width, h = img.height;
  const int goldBefore = CountScreen(img, w / 4, h / 4, 3 * w / 4, 3 * h / 4, Gold);

  vfx->DoSuccessCameraVFX();
  StepSeconds(0.25);
  ASSERT_TRUE(Draw(img, "effects_success.png"));
  EXPECT_GT(CountScreen(img, w / 4, h / 4, 3 * w / 4, 3 * h / 4, Gold) - goldBefore, 800) << "golden sparkles";
  EXPECT_GT(CountScreen(img, 0, 0, w, h, Whitish), 150) << "white stars among them";

  // The win stays on screen a while: the glitter keeps twinkling.
  StepSeconds(2.0);
  ASSERT_TRUE(Draw(img, "effects_success_later.png"));
  EXPECT_GT(CountScreen(img, 0, 0, w, h, Gold) - goldBefore, 60);
}

TEST_F(EffectsRenderTest, ConfettiShootsUpFromBothCornersThenRains) {
  sw::Image img;
  ASSERT_TRUE(Draw(img, "effects_camera_before.png"));
  const int w = img.width, h = img.height;
  const int before = CountScreen(img, 0, 0, w, h, Saturated);

  vfx->DoConfettiVFX();
  StepSeconds(0.4);
  ASSERT_TRUE(Draw(img, "effects_confetti.png"));
  // The cannons have fired into both halves of the view, up into its top half.
  EXPECT_GT(CountScreen(img, 0, 0, w / 2, h, Saturated) - before / 2, 400);
  EXPECT_GT(CountScreen(img, w / 2, 0, w, h, Saturated) - before / 2, 400);
  EXPECT_GT(CountScreen(img, 0, 0, w, h / 2, Saturated) - before / 2, 300);

  // Seconds on, confetti is still raining from the top.
  StepSeconds(3.0);
  ASSERT_TRUE(Draw(img, "effects_confetti_rain.png"));
  EXPECT_GT(CountScreen(img, 0, 0, w, h / 2, Saturated) - before / 2, 300);
}

}  // namespace
