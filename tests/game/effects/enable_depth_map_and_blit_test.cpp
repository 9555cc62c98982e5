// The camera's post-processing component: it turns on the main camera's
// depth texture at its first frame and hands its material to that camera
// every frame (headless), and drawn off-screen an empty material leaves the
// picture exactly as without the component while a material changes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_material.h"
#include "engine/render/render_system.h"
#include "game/effects/enable_depth_map_and_blit.h"
#include "tests/game/effects/effects_test_support.h"
#include "tests/support/offscreen_gl.h"

namespace {

using sw::Camera;
using sw::Color;
using sw::GameObject;

// Inverts each colour channel, so 0.25 turns into 0.75. The result can be worked out from the
// plain picture, which lets the render test check pixels and not just that something changed.
std::shared_ptr<sw::PostMaterial> InvertMaterial() {
  auto m = std::make_shared<sw::PostMaterial>();
  m->name = "invert";
  m->source = "vec4 postProcess(vec2 uv) { return vec4(1.0 - sceneColor(uv), 1.0); }\n";
  return m;
}

class EnableDepthMapAndBlitTest : public effects_test::EffectsTest {
 protected:
  // Creates a new tagged camera at each call, so a test calls it once and keeps the pointer.
  static Camera* MainCamera() { return MakeCamera()->GetComponent<Camera>(); }
};

TEST_F(EnableDepthMapAndBlitTest, FirstFrameTurnsOnDepthAndEveryFrameHandsTheMaterial) {
  Camera* cam = MainCamera();
  auto fog = sw::MakeHorizonFogMaterial();
  auto* blit = cam->gameObject()->AddComponent<EnableDepthMapAndBlit>();
  blit->mat = fog;
  EXPECT_FALSE(cam->depthTextureMode);
  Step();
  EXPECT_TRUE(cam->depthTextureMode);
  EXPECT_EQ(cam->postMaterial, fog);

  // What the render phase gathers carries both.
  sw::RenderSystem collector(nullptr);
  sw::DrawList list;
  // The collector has no renderer, which is enough here because it only gathers the scene into the
  // list and draws nothing.
  collector.Collect(list);
  EXPECT_EQ(list.camera.postMaterial, fog);
  EXPECT_TRUE(list.camera.depthTexture);

  // A new material reaches the camera at the next frame; an empty one
  // leaves the camera drawing straight.
  auto invert = InvertMaterial();
  blit->mat = invert;
  Step();
  EXPECT_EQ(cam->postMaterial, invert);
  blit->mat = nullptr;
  Step();
  EXPECT_EQ(cam->postMaterial, nullptr);
  // Taking the material away does not switch the depth texture off again; the two settings are
  // independent once the first frame has run.
  EXPECT_TRUE(cam->depthTextureMode);
}

TEST_F(EnableDepthMapAndBlitTest, DisablingTakesTheMaterialBackOffTheCamera) {
  Camera* cam = MainCamera();
  auto* blit = cam->gameObject()->AddComponent<EnableDepthMapAndBlit>();
  blit->mat = InvertMaterial();
  Step();
  ASSERT_NE(cam->postMaterial, nullptr);
  blit->SetEnabled(false);
  Step();
  // The camera holds its own reference to the material, so disabling has to clear it or the effect
  // would go on being drawn.
  EXPECT_EQ(cam->postMaterial, nullptr);
  blit->SetEnabled(true);
  Step();
  EXPECT_EQ(cam->postMaterial, blit->mat);
}

TEST_F(EnableDepthMapAndBlitTest, FollowsTheMainCameraWhenAnotherTakesOver) {
  Camera* first = MainCamera();
  // Sits on an object of its own, not on a camera, so it has to look up the main camera and notice
  // when that changes.
  auto* blit = GameObject::Create("Post")->AddComponent<EnableDepthMapAndBlit>();
  blit->mat = InvertMaterial();
  Step();
  ASSERT_EQ(first->postMaterial, blit->mat);
  // The first camera gives up the tag before the second gets it, which leaves exactly one main
  // camera when the next frame runs.
  first->gameObject()->SetTag("Untagged");
  GameObject* other = GameObject::Create("Other Camera");
  other->SetTag("MainCamera");
  Camera* second = other->AddComponent<Camera>();
  Step();
  EXPECT_EQ(second->postMaterial, blit->mat);
  // The old camera must be cleared as well, or it would keep the effect after losing its role.
  EXPECT_EQ(first->postMaterial, nullptr);
}

class EnableDepthMapAndBlitRenderTest : public sw::test::OffscreenGlSuite<effects_test::EffectsTest> {
 protected:
  void SetUp() override {
    OffscreenGlSuite::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the stage
    // would be built for a test that will not run.
    if (IsSkipped()) return;
    collector = std::make_unique<sw::RenderSystem>(nullptr);
    GameObject* road = GameObject::Create("Road");
    road->transform()->SetPosition({0.0f, -0.1f, 20.0f});
    road->transform()->SetLocalScale({10.0f, 0.2f, 80.0f});
    road->AddComponent<sw::MeshRenderer>(sw::PrimitiveMesh::Box, Color(0.62f, 0.67f, 0.78f));
    for (int i = 0; i < 6; ++i) {
      GameObject* member = GameObject::Create("Member");
      // Two rows of three: x runs over -0.9, 0 and 0.9, and z is 0 or 3. Member 4, for instance,
      // stands at x = 0, z = 3.
      member->transform()->SetPosition({(i % 3) * 0.9f - 0.9f, 0.5f, (i / 3) * 3.0f});
      member->AddComponent<sw::MeshRenderer>(sw::PrimitiveMesh::Capsule, Color(0.45f, 0.75f, 0.35f));
    }
    camera = MakeCamera({0.0f, 6.5f, -9.0f}, {0.0f, 0.8f, 6.0f})->GetComponent<Camera>();
  }
  void TearDown() override {
    collector.reset();
    OffscreenGlSuite::TearDown();
  }
  sw::Image Draw() {
    sw::DrawList list;
    collector->Collect(list);
    renderer()->Render(list);
    sw::Image img;
    // An ASSERT cannot be used here, as it returns without a value; a failed read is recorded and
    // the image is returned anyway.
    EXPECT_TRUE(renderer()->ReadPixels(img));
    return img;
  }
  std::unique_ptr<sw::RenderSystem> collector;
  Camera* camera = nullptr;
};

TEST_F(EnableDepthMapAndBlitRenderTest, EmptyMaterialDrawsTheSameFrameAndAMaterialChangesIt) {
  Step();
  sw::Image without = Draw();
  auto* blit = camera->gameObject()->AddComponent<EnableDepthMapAndBlit>();
  Step();
  ASSERT_TRUE(camera->depthTextureMode);
  sw::Image empty = Draw();
  EXPECT_EQ(empty.rgba, without.rgba);
  // Equal bytes alone could also come from a pass that copies the picture, so this checks that no
  // pass ran at all.
  EXPECT_EQ(renderer()->LastStats().postPasses, 0);

  blit->mat = InvertMaterial();
  Step();
  sw::Image inverted = Draw();
  ASSERT_EQ(inverted.rgba.size(), without.rgba.size());
  EXPECT_EQ(renderer()->LastStats().postPasses, 1);
  size_t good = 0;
  // Four bytes per pixel, of which the first three are compared and alpha is left out. A channel
  // of 200 should become 55, and 53 to 57 are accepted to allow for rounding.
  for (size_t i = 0; i < without.rgba.size(); i += 4) {
    bool ok = true;
    for (int c = 0; c < 3; ++c) ok &= std::abs(255 - without.rgba[i + c] - inverted.rgba[i + c]) <= 2;
    good += ok;
  }
  // More than 99 in 100 pixels must match: an image of 1000 pixels needs at least 991.
  EXPECT_GT(good, without.rgba.size() / 4 * 99 / 100);

  blit->mat = sw::MakeHorizonFogMaterial();
  Step();
  sw::Image fogged = Draw();
  if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(sw::WritePng(std::string(dir) + "/effects_horizon_fog.png", fogged, &error)) << error;
  }
  // Fog has no simple expected value per pixel, so it only has to change the picture.
  EXPECT_NE(fogged.rgba, without.rgba);
}

}  // namespace
