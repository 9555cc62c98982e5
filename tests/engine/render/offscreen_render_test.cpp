// Off-screen rendering of the demo frame with EGL surfaceless, checked
// tolerantly: colours where the road, the crowd and the labels are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/offscreen_context.h"
#include "engine/render/renderer.h"
#include "engine/showcase/demo_draw_list.h"
#include "tests/support/offscreen_gl.h"

namespace sw {
namespace {

class OffscreenRender : public test::OffscreenGlSuite<> {
 protected:
  // Pixel where a world point lands.
  static std::pair<int, int> Project(const CameraData& cam, Vector3 world, int w, int h) {
    Vector3 ndc = (cam.projection * cam.view).MultiplyPoint(world);
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * w), static_cast<int>((0.5f - ndc.y * 0.5f) * h)};
  }
  static float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
  // Share of pixels in a box whose colour is within `tolerance` of `c`.
  static float Share(const Image& img, int cx, int cy, int half, Color c, float tolerance) {
    int hit = 0, total = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        ++total;
        if (Distance(img.Pixel(x, y), c) < tolerance) ++hit;
      }
    return static_cast<float>(hit) / static_cast<float>(total);
  }
};

TEST_F(OffscreenRender, DemoFrameShowsRoadCrowdAndLabels) {
  DrawList list;
  DemoFrameOptions options;
  options.time = 0.4f;
  FillDemoDrawList(list, options);
  renderer()->Render(list);
  Image img;
  ASSERT_TRUE(renderer()->ReadPixels(img));
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(WritePng(std::string(dir) + "/demo_frame.png", img, &error)) << error;
  }

  // Not blank: many distinct colours and no single colour over half the frame.
  {
    std::vector<int> hist(4096, 0);
    for (size_t i = 0; i < img.rgba.size(); i += 4)
      ++hist[(img.rgba[i] >> 4) << 8 | (img.rgba[i + 1] >> 4) << 4 | img.rgba[i + 2] >> 4];
    int distinct = 0, biggest = 0;
    for (int n : hist) {
      distinct += n > 20;
      biggest = std::max(biggest, n);
    }
    EXPECT_GT(distinct, 40);
    EXPECT_LT(biggest, img.width * img.height / 2);
  }

  const CameraData& cam = list.camera;
  // Road between the crowd and the gates, beside the centre line.
  auto [rx, ry] = Project(cam, {1.6f, 0, DemoLayout::kGateZ - 5.0f}, img.width, img.height);
  EXPECT_GT(Share(img, rx, ry, 6, kDemoRoadColor, 0.35f), 0.8f) << "road at " << rx << "," << ry;
  // Grass beside the road.
  auto [gx, gy] =
      Project(cam, {DemoLayout::kRoadWidth * 0.5f + 3.0f, 0, DemoLayout::kGateZ - 5.0f}, img.width, img.height);
  {
    int green = 0;
    for (int y = gy - 4; y <= gy + 4; ++y)
      for (int x = gx - 4; x <= gx + 4; ++x) {
        Color c = img.Pixel(x, y);
        green += c.g > c.r + 0.15f && c.g > c.b + 0.15f;
      }
    EXPECT_GT(green, 81 * 8 / 10) << "grass at " << gx << "," << gy;
  }
  // Members: blue-dominant pixels around the crowd, well away from the label.
  {
    auto [mx, my] = Project(cam, {2.0f, 0.5f, DemoLayout::kCrowdZ - 1.0f}, img.width, img.height);
    int blue = 0;
    for (int y = my - 30; y <= my + 30; ++y)
      for (int x = mx - 30; x <= mx + 30; ++x) {
        Color c = img.Pixel(x, y);
        blue += c.b > 0.55f && c.b > c.r + 0.25f && c.b > c.g + 0.1f;
      }
    EXPECT_GT(blue, 61 * 61 / 5) << "members around " << mx << "," << my;
  }
  // Crowd count label: white fill and dark outline ink in its box.
  {
    auto [lx, ly] = Project(cam, {0, DemoLayout::kLabelHeight, DemoLayout::kCrowdZ}, img.width, img.height);
    int white = 0, dark = 0;
    for (int y = ly - 20; y <= ly + 20; ++y)
      for (int x = lx - 45; x <= lx + 45; ++x) {
        Color c = img.Pixel(x, y);
        white += c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
        dark += c.r < 0.25f && c.g < 0.35f && c.b < 0.65f;
      }
    EXPECT_GT(white, 150) << "label fill at " << lx << "," << ly;
    EXPECT_GT(dark, 80) << "label outline at " << lx << "," << ly;
  }
}

TEST_F(OffscreenRender, DrawCallsStayFewWhateverTheCrowdSize) {
  for (int members : {10, 1000}) {
    DrawList list;
    DemoFrameOptions options;
    options.members = members;
    FillDemoDrawList(list, options);
    renderer()->Render(list);
    RenderStats stats = renderer()->LastStats();
    EXPECT_LE(stats.drawCalls, 30) << members << " members";
    // Every member in the picture is drawn; the few of a big crowd that
    // spill past the picture's edges are culled.
    EXPECT_GE(stats.instances, members * 9 / 10);
  }
}

TEST_F(OffscreenRender, EmptyListDrawsTheSkyOnly) {
  DrawList list;
  list.camera = DemoCamera(540, 960);
  list.camera.clearColor = Color(1, 0, 0);
  list.lighting.fogColor = Color(0, 0, 1);
  renderer()->Render(list);
  Image img;
  ASSERT_TRUE(renderer()->ReadPixels(img));
  EXPECT_LT(Distance(img.Pixel(270, 2), Color(1, 0, 0)), 0.1f);
  EXPECT_LT(Distance(img.Pixel(270, 957), Color(0, 0, 1)), 0.1f);
}

TEST_F(OffscreenRender, HorizonSkyRisesFromTheFogColourAtTheHorizonToTheClearColourOverhead) {
  // Looking level: the horizon is the middle row of the picture.
  DrawList list;
  list.camera.position = Vector3(0, 2, 0);
  list.camera.view = ViewMatrix(list.camera.position, Quaternion::identity());
  list.camera.projection = Matrix4x4::Perspective(90.0f, 540.0f / 960.0f, 0.3f, 300.0f);
  list.camera.clearColor = Color(1, 0, 0);
  list.lighting.fogColor = Color(0, 0, 1);
  list.camera.horizonSky = true;
  renderer()->Render(list);
  Image img;
  ASSERT_TRUE(renderer()->ReadPixels(img));
  EXPECT_LT(Distance(img.Pixel(270, 2), Color(1, 0, 0)), 0.12f) << "overhead";
  EXPECT_LT(Distance(img.Pixel(270, 476), Color(0, 0, 1)), 0.15f) << "just above the horizon";
  EXPECT_LT(Distance(img.Pixel(270, 900), Color(0, 0, 1)), 0.12f) << "below the horizon";
  // Pitched down, the top of the picture is lower in the sky: less red there.
  list.camera.view = ViewMatrix(list.camera.position, Quaternion::Euler(40.0f, 0.0f, 0.0f));
  renderer()->Render(list);
  Image pitched;
  ASSERT_TRUE(renderer()->ReadPixels(pitched));
  EXPECT_LT(pitched.Pixel(270, 2).r, img.Pixel(270, 2).r - 0.2f);
}

TEST_F(OffscreenRender, InstancesOutsideTheViewAreNotDrawn) {
  DrawList list;
  list.camera.position = Vector3(0, 0, 0);
  list.camera.view = ViewMatrix(list.camera.position, Quaternion::identity());
  list.camera.projection = Matrix4x4::Perspective(60.0f, 540.0f / 960.0f, 0.3f, 300.0f);
  const MeshId box = ToMeshId(PrimitiveMesh::Box);
  auto at = [&](Vector3 p) {
    list.meshes.push_back({Matrix4x4::TRS(p, Quaternion::identity(), Vector3::one()), Color::white(), box, 0});
  };
  at({0, 0, 10});     // in front
  at({0, 0, -10});    // behind
  at({40, 0, 10});    // far to the right
  at({0, -40, 10});   // far below
  at({3.2f, 0, 10});  // half out of the right edge: still drawn
  renderer()->Render(list);
  EXPECT_EQ(renderer()->LastStats().instances, 2);
}

// A camera at the origin looking down +z, and one object in front of it.
class OffscreenShapes : public OffscreenRender {
 protected:
  static constexpr Color kSky = Color(0.1f, 0.1f, 0.1f);
  DrawList Scene() const {
    DrawList list;
    list.camera.view = ViewMatrix(Vector3::zero(), Quaternion());
    list.camera.projection = Matrix4x4::Perspective(
        60.0f, static_cast<float>(renderer()->Width()) / static_cast<float>(renderer()->Height()), 0.3f, 100.0f);
    list.camera.clearColor = kSky;
    list.lighting.fogColor = kSky;
    return list;
  }
  // Colour of the pixel a world point lands on.
  Color At(const DrawList& list, const Image& img, Vector3 world) const {
    auto [x, y] = Project(list.camera, world, img.width, img.height);
    return img.Pixel(x, y);
  }
  Image Draw(const DrawList& list) const {
    renderer()->Render(list);
    Image img;
    EXPECT_TRUE(renderer()->ReadPixels(img));
    return img;
  }
};

TEST_F(OffscreenShapes, ClosedMeshesShowTheirOutsideMirroredOrNot) {
  // Lit, so a face seen from inside would shade differently; tilted about x
  // only, so the mirrored shape is the same shape and must look the same.
  const Color red(0.9f, 0.2f, 0.2f);
  const Vector3 probes[] = {{0, 0, 5}, {0.15f, 0.2f, 5}, {-0.2f, -0.15f, 5}};
  for (PrimitiveMesh mesh :
       {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule}) {
    SCOPED_TRACE(testing::Message() << "mesh " << static_cast<int>(mesh));
    Color seen[2][3];
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
      DrawList list = Scene();
      list.meshes.push_back({Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(25, 0, 0), {mirrored ? -1.0f : 1.0f, 1, 1}),
                             red, ToMeshId(mesh), 0});
      Image img = Draw(list);
      for (int p = 0; p < 3; ++p) seen[mirrored][p] = At(list, img, probes[p]);
      EXPECT_LT(Distance(At(list, img, {1.4f, 0, 5}), kSky), 0.1f);
    }
    for (int p = 0; p < 3; ++p) {
      EXPECT_GT(seen[0][p].r, seen[0][p].b + 0.2f) << "probe " << p << ": the shape is drawn";
      EXPECT_LT(Distance(seen[0][p], seen[1][p]), 0.06f) << "probe " << p << ": mirrored looks the same";
    }
  }
}

TEST_F(OffscreenShapes, CapsulesHaveTheirTrueOutlineAndDepth) {
  const Color red(0.9f, 0.1f, 0.1f), green(0.1f, 0.8f, 0.2f);
  DrawList list = Scene();
  // Capsule of radius 0.5 around x = 0, z = 5: its surface is at z = 4.5 in
  // the middle and at z = 4.7 at x = +-0.4. A thin box in front of the lower
  // half, its face at z = 4.6, hides the capsule's sides but not its middle.
  list.meshes.push_back({Matrix4x4::TRS({0, 0, 5}, {}, {1, 1, 1}), red, ToMeshId(PrimitiveMesh::Capsule), kMeshUnlit});
  list.meshes.push_back(
      {Matrix4x4::TRS({0, -1.0f, 4.65f}, {}, {3, 2, 0.1f}), green, ToMeshId(PrimitiveMesh::Box), kMeshUnlit});
  Image img = Draw(list);
  EXPECT_LT(Distance(At(list, img, {0, 0.5f, 4.5f}), red), 0.1f) << "above the box";
  EXPECT_LT(Distance(At(list, img, {0.4f, 0.5f, 4.7f}), red), 0.1f) << "side above the box";
  EXPECT_LT(Distance(At(list, img, {0, -0.3f, 4.5f}), red), 0.1f) << "middle in front of the box";
  EXPECT_LT(Distance(At(list, img, {0.4f, -0.3f, 4.6f}), green), 0.1f) << "side behind the box";
  // Round ends and straight sides: sky just beyond the outline.
  EXPECT_LT(Distance(At(list, img, {0.6f, 0.5f, 4.5f}), kSky), 0.1f) << "right of the side";
  EXPECT_LT(Distance(At(list, img, {0, 1.6f, 4.5f}), kSky), 0.1f) << "over the top";
  EXPECT_LT(Distance(At(list, img, {0.45f, 0.95f, 5.0f}), kSky), 0.1f) << "off the rounded corner";
  EXPECT_LT(Distance(At(list, img, {0, 0.9f, 4.7f}), red), 0.1f) << "inside the top cap";
  EXPECT_EQ(renderer()->LastStats().instances, 2);
}

TEST_F(OffscreenShapes, SpheresAreRayCastWithTheirTrueOutlineAndDepth) {
  const Color red(0.9f, 0.1f, 0.1f), green(0.1f, 0.8f, 0.2f);
  DrawList list = Scene();
  // A sphere of radius 0.5 at z = 5, stretched to 0.8 along y: its surface
  // is at z = 4.5 in the middle and at z = 4.7 at x = +-0.4. A thin box in
  // front of its lower half, its face at z = 4.6, hides the sides there.
  list.meshes.push_back(
      {Matrix4x4::TRS({0, 0, 5}, {}, {1, 1.6f, 1}), red, ToMeshId(PrimitiveMesh::Sphere), kMeshUnlit});
  list.meshes.push_back(
      {Matrix4x4::TRS({0, -1.0f, 4.65f}, {}, {3, 2, 0.1f}), green, ToMeshId(PrimitiveMesh::Box), kMeshUnlit});
  Image img = Draw(list);
  EXPECT_LT(Distance(At(list, img, {0, 0.3f, 4.5f}), red), 0.1f) << "above the box";
  EXPECT_LT(Distance(At(list, img, {0, -0.02f, 4.5f}), red), 0.1f) << "middle in front of the box";
  EXPECT_LT(Distance(At(list, img, {0.42f, -0.05f, 4.73f}), green), 0.1f) << "side behind the box";
  EXPECT_LT(Distance(At(list, img, {0, 0.7f, 4.7f}), red), 0.1f) << "inside the stretched top";
  EXPECT_LT(Distance(At(list, img, {0, 0.9f, 4.7f}), kSky), 0.1f) << "over the top";
  EXPECT_LT(Distance(At(list, img, {0.6f, 0.2f, 4.6f}), kSky), 0.1f) << "right of the outline";
  EXPECT_LT(Distance(At(list, img, {0.4f, 0.6f, 5.0f}), kSky), 0.1f) << "off the round shoulder";
  // Ray-cast: two triangles, not the sphere's mesh.
  EXPECT_EQ(renderer()->LastStats().triangles, 2 + 12);
}

TEST_F(OffscreenShapes, CapsuleReachingBehindTheCameraIsStillDrawn) {
  const Color red(0.9f, 0.1f, 0.1f);
  DrawList list = Scene();
  // Lying along z below the eye, from z = -0.3 (behind the eye, so it
  // crosses the near plane) to 1.7, its top at y = -0.25. Its tip is kept
  // off the eye's own plane (clip w = 0 there), which llvmpipe's clipper
  // mishandles on some vector widths.
  list.meshes.push_back({Matrix4x4::TRS({0, -0.5f, 0.7f}, Quaternion::Euler(90, 0, 0), {0.5f, 1, 0.5f}), red,
                         ToMeshId(PrimitiveMesh::Capsule), kMeshUnlit});
  Image img = Draw(list);
  EXPECT_LT(Distance(At(list, img, {0, -0.3f, 1.3f}), red), 0.1f);
  EXPECT_LT(Distance(At(list, img, {0, -0.38f, 0.8f}), red), 0.1f);
  EXPECT_LT(Distance(At(list, img, {0, 0.3f, 1.3f}), kSky), 0.1f);
}

TEST_F(OffscreenRender, ResizeChangesTheImageSize) {
  renderer()->Resize(200, 100);
  DrawList list;
  list.camera = DemoCamera(200, 100);
  renderer()->Render(list);
  Image img;
  ASSERT_TRUE(renderer()->ReadPixels(img));
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.height, 100);
  renderer()->Resize(540, 960);
}

}  // namespace
}  // namespace sw
