// The post-processing pass of the GL renderer, drawn off-screen: a frame
// without a material is the frame of old, byte for byte; with one the scene
// goes through it (inverted, depth shown as grey, fog) and the UI does not;
// a material that does not compile is reported once and skipped; a resized
// target post-processes at its new size. Both the multisampled target and a
// single-sample one (the scene then draws straight into the post textures).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/post_material.h"
#include "engine/render/renderer.h"
#include "engine/showcase/demo_draw_list.h"
#include "tests/support/offscreen_gl.h"

namespace sw {
namespace {

std::shared_ptr<PostMaterial> Material(const std::string& name, const std::string& source) {
  auto m = std::make_shared<PostMaterial>();
  m->name = name;
  m->source = source;
  return m;
}

std::shared_ptr<PostMaterial> InvertMaterial() {
  return Material("invert", "vec4 postProcess(vec2 uv) { return vec4(1.0 - sceneColor(uv), 1.0); }\n");
}

// Distance along the view axis as grey: 100 m is white.
std::shared_ptr<PostMaterial> DepthMaterial() {
  return Material("depth", "vec4 postProcess(vec2 uv) { return vec4(vec3(linearDepth(uv) / 100.0), 1.0); }\n");
}

// A crisp UI rectangle of `color`, centred at (cx, cy) pixels (origin bottom-left).
void AddUiRect(DrawList& list, float cx, float cy, float half, const uint8_t (&color)[4]) {
  const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const auto& c : corners) {
    UiVertex v;
    v.x = cx + c[0] * half;
    v.y = cy + c[1] * half;
    v.u = c[0] * half;
    v.v = c[1] * half;
    v.halfWidth = v.halfHeight = half;
    v.mode = static_cast<float>(UiMode::Shape);
    for (int k = 0; k < 4; ++k) v.color[k] = color[k];
    list.ui.vertices.push_back(v);
  }
}

DrawList DemoList() {
  DrawList list;
  DemoFrameOptions options;
  options.time = 0.4f;
  FillDemoDrawList(list, options);
  return list;
}

class PostProcess : public test::OffscreenGlSuite<> {
 protected:
  static void SetUpTestSuite() {
    OffscreenGlSuite::SetUpTestSuite();
    if (!renderer()) return;
    GlRendererOptions options;
    options.gles = test::OffscreenGl::context()->IsGles();
    options.samples = 0;
    std::string error;
    singleSample_ = CreateGlRenderer(options, &error).release();
  }
  static void TearDownTestSuite() {
    delete singleSample_;
    singleSample_ = nullptr;
    OffscreenGlSuite::TearDownTestSuite();
  }
  // The suite's renderer (multisampled) and a single-sample one.
  static std::vector<Renderer*> Renderers() {
    std::vector<Renderer*> all{renderer()};
    if (singleSample_) all.push_back(singleSample_);
    return all;
  }
  static Image Draw(Renderer* r, const DrawList& list) {
    r->Render(list);
    Image img;
    EXPECT_TRUE(r->ReadPixels(img));
    return img;
  }
  // Share of pixels where `b` is the inverse of `a` within `tolerance` (0..255) on every channel.
  static float InvertedShare(const Image& a, const Image& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return 0;
    size_t good = 0, total = a.rgba.size() / 4;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
      bool ok = true;
      for (int c = 0; c < 3; ++c) ok &= std::abs(255 - a.rgba[i + c] - b.rgba[i + c]) <= tolerance;
      good += ok;
    }
    return static_cast<float>(good) / static_cast<float>(total);
  }
  static void Save(const Image& img, const std::string& name) {
    if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(WritePng(std::string(dir) + "/" + name, img, &error)) << error;
    }
  }
  static inline Renderer* singleSample_ = nullptr;
};

TEST_F(PostProcess, WithoutMaterialTheFrameIsUnchangedAndCostsNoPass) {
  for (Renderer* r : Renderers()) {
    DrawList list = DemoList();
    const uint8_t white[4] = {255, 255, 255, 255};
    AddUiRect(list, 100, 100, 30, white);
    Image plain = Draw(r, list);
    RenderStats plainStats = r->LastStats();
    // Asking for depth alone changes nothing.
    list.camera.depthTexture = true;
    Image withDepth = Draw(r, list);
    EXPECT_EQ(plain.rgba, withDepth.rgba);
    EXPECT_EQ(r->LastStats().drawCalls, plainStats.drawCalls);
    EXPECT_EQ(r->LastStats().postPasses, 0);
    // Nor does a material frame leave anything behind for the next one.
    list.camera.postMaterial = InvertMaterial();
    Draw(r, list);
    EXPECT_EQ(r->LastStats().postPasses, 1);
    EXPECT_EQ(r->LastStats().drawCalls, plainStats.drawCalls + 1);
    list.camera.postMaterial = nullptr;
    Image after = Draw(r, list);
    EXPECT_EQ(plain.rgba, after.rgba);
    EXPECT_EQ(r->LastStats().postPasses, 0);
  }
}

TEST_F(PostProcess, InvertingMaterialInvertsTheSceneButNotTheUi) {
  for (Renderer* r : Renderers()) {
    DrawList list = DemoList();
    const uint8_t orange[4] = {255, 128, 0, 255};
    AddUiRect(list, 100, 100, 30, orange);  // bottom-left, 60 px square
    Image plain = Draw(r, list);
    list.camera.postMaterial = InvertMaterial();
    Image inverted = Draw(r, list);
    Save(inverted, r == renderer() ? "post_invert_msaa.png" : "post_invert.png");
    // Everything but the UI square is inverted.
    EXPECT_GT(InvertedShare(plain, inverted, 2), 0.99f);
    // The UI square keeps its colour (image rows run down from the top).
    for (auto [x, y] : {std::pair{100, 960 - 100}, std::pair{80, 960 - 120}, std::pair{120, 960 - 80}}) {
      Color c = inverted.Pixel(x, y);
      EXPECT_NEAR(c.r, 1.0f, 0.02f) << x << "," << y;
      EXPECT_NEAR(c.g, 128 / 255.0f, 0.02f) << x << "," << y;
      EXPECT_NEAR(c.b, 0.0f, 0.02f) << x << "," << y;
    }
  }
}

TEST_F(PostProcess, DepthReadingMaterialTellsNearFromFar) {
  for (Renderer* r : Renderers()) {
    // Two unlit cubes straight ahead: a big one far away, a small one near,
    // at the centre of the left and right half of the screen.
    DrawList list;
    list.camera.view = ViewMatrix({0, 0, 0}, Quaternion::identity());
    list.camera.projection = Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 1000.0f);
    list.camera.position = {0, 0, 0};
    const MeshId cube = ToMeshId(PrimitiveMesh::Box);
    auto addCube = [&](Vector3 at, float size) {
      list.meshes.push_back(
          {Matrix4x4::TRS(at, Quaternion::identity(), Vector3::one() * size), Color::white(), cube, kMeshUnlit});
    };
    const float halfWidthPerMetre = std::tan(30.0f * kDeg2Rad) * 540.0f / 960.0f;  // of the view, ahead
    addCube({-0.5f * halfWidthPerMetre * 6.0f, 0, 6.0f}, 0.6f);                    // front face at 5.7 m
    addCube({0.5f * halfWidthPerMetre * 60.0f, 0, 60.0f}, 6.0f);                   // front face at 57 m
    list.camera.postMaterial = DepthMaterial();
    list.camera.depthTexture = true;
    Image img = Draw(r, list);
    Save(img, r == renderer() ? "post_depth_msaa.png" : "post_depth.png");
    float nearGrey = img.Pixel(135, 480).r;
    float farGrey = img.Pixel(405, 480).r;
    float skyGrey = img.Pixel(270, 40).r;
    EXPECT_NEAR(nearGrey, 0.057f, 0.02f);
    EXPECT_NEAR(farGrey, 0.57f, 0.03f);
    EXPECT_NEAR(skyGrey, 1.0f, 0.01f);  // nothing drawn there: the far plane, past 100 m
  }
}

TEST_F(PostProcess, BrokenMaterialIsReportedOnceAndTheFrameStillDraws) {
  for (Renderer* r : Renderers()) {
    DrawList list = DemoList();
    Image plain = Draw(r, list);
    ScopedLogCapture capture;
    // A distinct source per renderer: each compiles (and reports) its own.
    std::string source =
        "vec4 postProcess(vec2 uv) { return undefinedThing" + std::to_string(r == renderer()) + "; }\n";
    list.camera.postMaterial = Material("broken glass", source);
    Image drawn = Draw(r, list);
    Draw(r, list);  // a second frame does not report again
    int errors = 0;
    for (const LogEntry& e : capture.sink().entries) {
      if (e.level != LogLevel::Error) continue;
      ++errors;
      EXPECT_NE(e.text.find("broken glass"), std::string::npos) << e.text;
      EXPECT_EQ(e.text.find('\n'), std::string::npos) << "more than one line: " << e.text;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(r->LastStats().postPasses, 0);
    EXPECT_EQ(drawn.rgba, plain.rgba);
  }
}

TEST_F(PostProcess, ResizedTargetPostProcessesAtItsNewSize) {
  for (Renderer* r : Renderers()) {
    DrawList list = DemoList();
    auto invert = InvertMaterial();
    list.camera.postMaterial = invert;
    Draw(r, list);  // the post target exists at 540x960
    for (auto [w, h] : {std::pair{270, 480}, std::pair{600, 1000}, std::pair{540, 960}}) {
      r->Resize(w, h);
      list.camera.projection = Matrix4x4::Perspective(55, float(w) / float(h), 0.3f, 500.0f);
      list.camera.postMaterial = nullptr;
      Image plain = Draw(r, list);
      list.camera.postMaterial = invert;
      Image inverted = Draw(r, list);
      ASSERT_EQ(inverted.width, w);
      ASSERT_EQ(inverted.height, h);
      EXPECT_GT(InvertedShare(plain, inverted, 2), 0.99f) << w << "x" << h;
    }
  }
}

TEST_F(PostProcess, HorizonFogTintsTheFarRoadAndLeavesTheNearOne) {
  DrawList list = DemoList();
  Image plain = Draw(renderer(), list);
  auto fog = MakeHorizonFogMaterial(list.lighting.fogColor);
  list.camera.postMaterial = fog;
  list.camera.depthTexture = true;
  Image fogged = Draw(renderer(), list);
  Save(fogged, "post_horizon_fog.png");
  ASSERT_EQ(renderer()->LastStats().postPasses, 1);
  auto project = [&](Vector3 world) {
    Vector3 ndc = (list.camera.projection * list.camera.view).MultiplyPoint(world);
    return std::pair{static_cast<int>((ndc.x * 0.5f + 0.5f) * 540), static_cast<int>((0.5f - ndc.y * 0.5f) * 960)};
  };
  auto distance = [](Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); };
  const Color sky = fog->colorA;
  // Far down the road (beside the centre line): nearer the sky colour than before.
  auto [fx, fy] = project({1.6f, 0, 80.0f});
  EXPECT_LT(distance(fogged.Pixel(fx, fy), sky) + 0.1f, distance(plain.Pixel(fx, fy), sky)) << fx << "," << fy;
  // The road just ahead, mid-screen: close to what it was.
  auto [nx, ny] = project({1.6f, 0, DemoLayout::kGateZ - 8.0f});
  EXPECT_LT(distance(fogged.Pixel(nx, ny), plain.Pixel(nx, ny)), 0.12f) << nx << "," << ny;
  // The corners are a little darker (vignette), the centre barely touched.
  auto luma = [](Color c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f; };
  EXPECT_LT(luma(fogged.Pixel(4, 955)), luma(plain.Pixel(4, 955)) - 0.03f);
}

}  // namespace
}  // namespace sw
