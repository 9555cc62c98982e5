/*
 * Checks where UI rectangles end up on screen, in pixels with the origin at the bottom left, for
 * elements built under a canvas with a 1080x1920 reference. Tests place elements by anchor, size
 * and offset, change one input such as window size, pivot, parent transform or a layout group,
 * then read the result back and compare it with hand-computed numbers. Unless a test sets another
 * window size, the expected values belong to a 540x960 window, so one canvas unit is half a pixel.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/ui/layout_group.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace sw {
namespace {

using test::UiScene;

class RectLayout : public UiScene {};

// Uses EXPECT rather than ASSERT, so one wrong rectangle reports each bad side and the caller goes
// on to the next. The label in what tells which element and window size failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST_F(RectLayout, AnchoredRectanglesLandWhereTheAnchorsSayAtTwoWindowSizes) {
  GameObject* canvas = MakeCanvas();
  RectTransform* topCentre = MakeRect(canvas, {0.5f, 1}, {600, 200}, {0, -150});
  RectTransform* corner = MakeRect(canvas, {0, 0}, {200, 100}, {40, 60});
  // The offset places the pivot, not the centre. With the pivot at the bottom-left corner, the
  // rectangle starts exactly at (40, 60); with a centred pivot it would start at (-60, 10).
  corner->SetPivot({0, 0});
  RectTransform* stretched = MakeRect(canvas, {0, 0}, {0, 0});
  // The margins go left, bottom, right, top. On a 1080x2400 canvas that leaves a width of 1080 -
  // 20 - 60 = 1000 and a height of 2400 - 40 - 80 = 2280, starting at (20, 40).
  stretched->Stretch(20, 40, 60, 80);
  RectTransform* right = MakeRect(canvas, {1, 0.5f}, {300, 300}, {-30, 100});
  right->SetPivot({1, 0.5f});

  struct Case {
    int w, h;
    Rect topCentre, corner, stretched, right;
  } cases[] = {
      // The reference 1080x1920 at half size: everything halves.
      {540, 960, {120, 835, 300, 100}, {20, 30, 100, 50}, {10, 20, 500, 900}, {375, 455, 150, 150}},
      // A taller phone matched on width: same widths, more room vertically.
      {1080, 2400, {240, 2150, 600, 200}, {40, 60, 200, 100}, {20, 40, 1000, 2280}, {750, 1150, 300, 300}},
  };
  // The elements are built once and measured again after each resize with no frame in between, so
  // screenRect() has to follow the window size by itself.
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    ExpectRect(topCentre->screenRect(), c.topCentre, "top centre at " + at);
    ExpectRect(corner->screenRect(), c.corner, "corner at " + at);
    ExpectRect(stretched->screenRect(), c.stretched, "stretched at " + at);
    ExpectRect(right->screenRect(), c.right, "right at " + at);
  }
}

TEST_F(RectLayout, CanvasMatchesWidthOrHeight) {
  GameObject* go = MakeCanvas();
  Canvas* canvas = go->GetComponent<Canvas>();
  Screen::SetSize(1200, 1600);
  canvas->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->scaleFactor(), 1200.0f / 1080.0f, 1e-4f);
  EXPECT_NEAR(canvas->size().x, 1080, 0.01f);
  // Matching the height gives a scale of 1600 / 1920 = 0.833, so the canvas height stays at the
  // reference while its width becomes 1200 / 0.833 = 1440.
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->scaleFactor(), 1600.0f / 1920.0f, 1e-4f);
  EXPECT_NEAR(canvas->size().y, 1920, 0.01f);
  EXPECT_NEAR(canvas->size().x, 1440, 0.01f);
  canvas->matchWidthOrHeight = 0.5f;  // geometric mean of the two
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1200.0f / 1080.0f * 1600.0f / 1920.0f), 1e-4f);
}

TEST_F(RectLayout, ScaleAndRotationOfParentsCarryToChildren) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas, {0.5f, 0.5f}, {400, 400});
  RectTransform* child = MakeRect(panel->gameObject(), {1, 1}, {100, 100}, {-50, -50});
  // Unscaled: child's centre 150 units right and up of the screen centre (540, 960 canvas).
  ExpectRect(child->screenRect(), {320, 530, 50, 50}, "unscaled");
  // Scaling the parent doubles both the child's size and its distance from the panel's pivot. The
  // centre offset grows from 75 to 150 pixels, to (420, 630), and the 100-pixel square around it
  // starts at (370, 580).
  panel->transform()->SetLocalScale({2, 2, 1});
  ExpectRect(child->screenRect(), {370, 580, 100, 100}, "panel scaled 2x about its pivot");
  // The scale is reset first so that the rotation is measured alone.
  panel->transform()->SetLocalScale({1, 1, 1});
  panel->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  Vector2 c[4];
  child->GetWorldCorners(c);
  // A quarter turn counter-clockwise takes (+150, +150) to (-150, +150).
  Vector2 centre = (c[0] + c[2]) * 0.5f;
  EXPECT_NEAR(centre.x, 270 - 75, 0.01f);
  EXPECT_NEAR(centre.y, 480 + 75, 0.01f);
  EXPECT_TRUE(child->ContainsScreenPoint(centre));
  EXPECT_FALSE(child->ContainsScreenPoint({345, 555}));  // where it was before turning
  // ScreenToLocal has to undo the rotation as well as the offset: the centre of the turned child
  // maps back to its local origin.
  Vector2 local = child->ScreenToLocal(centre);
  EXPECT_NEAR(local.x, 0, 0.01f);
  EXPECT_NEAR(local.y, 0, 0.01f);
}

TEST_F(RectLayout, SizeWithCurrentAnchorsKeepsStretching) {
  GameObject* canvas = MakeCanvas();
  RectTransform* bar = MakeRect(canvas, {0, 0}, {0, 0});
  bar->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});  // half the canvas wide
  // With anchors apart, sizeDelta is the difference from the anchored span, not the size itself.
  // The span is half of 1080, so a width of 700 is stored as 160.
  bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 700);
  bar->SetSizeWithCurrentAnchors(RectAxis::Vertical, 80);
  EXPECT_NEAR(bar->rect().width, 700, 0.01f);
  EXPECT_NEAR(bar->rect().height, 80, 0.01f);
  EXPECT_NEAR(bar->sizeDelta().x, 700 - 540, 0.01f);
}

TEST_F(RectLayout, VerticalGroupStacksActiveChildrenAndForcedUpdateAppliesAtOnce) {
  GameObject* canvas = MakeCanvas();
  RectTransform* list = MakeRect(canvas, {0.5f, 0.5f}, {600, 1000});
  LayoutGroup* group = list->gameObject()->AddComponent<LayoutGroup>();
  group->spacing = 20;
  group->padding.top = 10;
  RectTransform* rows[3];
  for (auto& row : rows) row = MakeRect(list->gameObject(), {0.5f, 0.5f}, {500, 100});
  rows[1]->gameObject()->SetActive(false);
  // No frame has run since the rows were made, so this call alone must bring the group's layout up
  // to date before the positions are read.
  list->ForceUpdateRectTransforms();
  // The list's top edge is at canvas y 960 + 500; rows hang below it.
  auto top = [&](RectTransform* r) { return r->screenRect().yMax() * 2; };  // back to canvas units
  EXPECT_NEAR(top(rows[0]), 1460 - 10, 0.05f);
  EXPECT_NEAR(top(rows[2]), 1460 - 10 - 100 - 20, 0.05f);  // the inactive row takes no room
  EXPECT_NEAR(rows[0]->screenRect().center().x * 2, 540, 0.05f);

  // Switching the middle row back on moves the last one down by a row and a gap, 100 + 20, from
  // 1330 to 1210. This time the regular frame update does the work, not a forced one.
  rows[1]->gameObject()->SetActive(true);
  Frame();  // the UI system applies groups every frame
  EXPECT_NEAR(top(rows[1]), 1460 - 10 - 120, 0.05f);
  EXPECT_NEAR(top(rows[2]), 1460 - 10 - 240, 0.05f);
}

}  // namespace
}  // namespace sw
