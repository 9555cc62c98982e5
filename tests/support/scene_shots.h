// Looking at a rendered scene from a test: draw what the cameras see, keep a
// copy for a person to look at, and ask what share of the pixels around a
// world point passes a colour test (tolerant checks, no golden images).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"

namespace sw::test {

/// The main camera at `at`, looking at `lookAt`.
inline Camera* MakeMainCamera(Vector3 at, Vector3 lookAt) {
  GameObject* go = GameObject::Create("Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition(at);
  go->transform()->LookAt(lookAt);
  return go->AddComponent<Camera>();
}

/// Share of the pixels in a square of `half` pixels around the projection of
/// `world` that `test` accepts.
template <typename Test>
float ShareAround(const Camera& cam, const Image& img, Vector3 world, int half, Test test) {
  const Vector3 screen = cam.WorldToScreenPoint(world);
  const int cx = static_cast<int>(screen.x), cy = img.height - 1 - static_cast<int>(screen.y);
  int hit = 0, total = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      ++total;
      hit += test(img.Pixel(x, y)) ? 1 : 0;
    }
  return total ? static_cast<float>(hit) / total : 0.0f;
}

/// Draws what the cameras see into `img`, and keeps a copy as `name` in
/// SWARMWAY_SCREENSHOT_DIR when that is set. False if no pixels came back.
inline bool RenderSceneView(RenderSystem& system, Image& img, const std::string& name) {
  DrawList list;
  system.Collect(list);
  system.renderer().Render(list);
  if (!system.renderer().ReadPixels(img)) return false;
  if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(WritePng(std::string(dir) + "/" + name, img, &error)) << error;
  }
  return true;
}

}  // namespace sw::test
