// Driving and measuring the game's UI screens from a test: frames with the
// input sampled as the game loop does, a finger's tap on an element, the
// window shapes the layouts must fit, rectangle checks, and the UI drawn to
// a picture (kept in SWARMWAY_SCREENSHOT_DIR when that is set).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

namespace sw::test {

/// Runs `n` frames of 1/60 s, the input sampled before each.
inline void Frames(int n) {
  for (int i = 0; i < n; ++i) {
    Input::Sample();
    Engine::Get().Tick(1.0 / 60.0);
  }
}

/// The middle of a UI element on the screen.
inline Vector2 ScreenCentre(const Component& element) {
  Vector2 corners[4];
  element.GetComponent<RectTransform>()->GetWorldCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

/// A finger over the element: it moves there, presses for two frames and
/// lets go; `framesAfter` frames run after the release.
inline void Tap(ScriptedInput& finger, const Component* element, int framesAfter = 1) {
  ASSERT_NE(element, nullptr);
  const Vector2 centre = ScreenCentre(*element);
  finger.MoveTo(centre);
  Frames(1);
  finger.Press(centre);
  Frames(2);
  finger.Release();
  Frames(framesAfter);
}

/// The window shapes every screen must fit: phones (16:9, 9:20 and a 9:19.5
/// phone's points), a tablet, a landscape window.
struct WindowShape {
  const char* name;
  int width, height;
};
inline constexpr WindowShape kWindowShapes[] = {{"Phone540x960", 540, 960},
                                                {"TallPhone1080x2400", 1080, 2400},
                                                {"Tablet768x1024", 768, 1024},
                                                {"Landscape960x540", 960, 540},
                                                {"Phone390x844", 390, 844}};

/// The two rectangles share some area (touching edges do not count).
inline bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

/// `inner` lies inside `outer`, give or take half a pixel.
inline bool Within(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
         inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

/// The screen rectangle of the element at `path` below `root` (a failure when there is none).
inline Rect RectOf(GameObject* root, const std::string& path) {
  Transform* t = root->transform()->Find(path);
  EXPECT_NE(t, nullptr) << path;
  if (!t) return {};
  auto* rect = t->gameObject()->GetComponent<RectTransform>();
  return rect ? rect->screenRect() : Rect{};
}

/// Draws `ui` (whatever collects the UI's draw items) over a sky-blue clear
/// at the renderer's size into `img`, and keeps it as `name`.png in
/// SWARMWAY_SCREENSHOT_DIR when that is set. False if no pixels came back.
template <typename Ui>
bool RenderUi(Renderer& renderer, Ui& ui, int width, int height, const std::string& name, Image& img) {
  DrawList list;
  list.camera.view = Matrix4x4::identity();
  list.camera.projection = Matrix4x4::Perspective(60, static_cast<float>(width) / height, 0.3f, 100);
  list.camera.clearColor = Color::FromHex(0x58C8FF);
  ui.Collect(list.ui);
  renderer.Render(list);
  if (!renderer.ReadPixels(img)) return false;
  if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(WritePng(std::string(dir) + "/" + name + ".png", img, &error)) << error;
  }
  return true;
}

}  // namespace sw::test
