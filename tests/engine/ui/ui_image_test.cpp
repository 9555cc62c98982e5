/*
 * Covers images from their properties to the vertices drawn, and the atlas that holds their
 * pictures. The drawing tests build a small canvas, collect the draw data and look at vertex
 * positions and colours, since no picture is rendered. Fill clamping, the radial fan geometry and
 * the sprite atlas are tested directly, without a canvas.
 */
#include "engine/ui/ui_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace sw {
namespace {

using test::UiScene;

class ImageDrawing : public UiScene {
 protected:
  // Starts from empty draw data, so each call shows the scene as it is at that moment.
  UiDrawData Collect() {
    UiDrawData data;
    ui_->Collect(data);
    return data;
  }
  // Gives -1e9 when nothing was drawn, which fails the comparisons made with it.
  static float MaxX(const UiDrawData& d) {
    float m = -1e9f;
    for (const UiVertex& v : d.vertices) m = std::max(m, v.x);
    return m;
  }
};

// NaN compares false with everything, so a clamp built from plain comparisons can let it through;
// here it has to become 0.
TEST(FillAmount, IsClampedToZeroOne) {
  struct Case {
    float in, out;
  } cases[] = {{-0.5f, 0},
               {0, 0},
               {0.4f, 0.4f},
               {1, 1},
               {1.7f, 1},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 1}};
  UIImage image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
  }
}

TEST(RadialFan, SweepsTheRectangleCornerByCorner) {
  Rect r{0, 0, 200, 100};
  Vector2 pts[8];
  // A quarter clockwise from the top: top centre, top-right corner, right centre.
  int n = RadialFanPoints(r, 90, -90, pts);
  // 90 degrees points up and a negative sweep turns clockwise. y grows upwards, so the top centre
  // of the 200 by 100 rectangle is (100, 100).
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(pts[0].x, 100, 1e-3f);
  EXPECT_NEAR(pts[0].y, 100, 1e-3f);
  EXPECT_NEAR(pts[1].x, 200, 1e-3f);
  EXPECT_NEAR(pts[1].y, 100, 1e-3f);
  EXPECT_NEAR(pts[2].x, 200, 1e-3f);
  EXPECT_NEAR(pts[2].y, 50, 1e-3f);
  // The whole turn passes all four corners and comes back to the start.
  n = RadialFanPoints(r, 90, -360, pts);
  // Start, four corners and the end, which repeats the start to close the fan; the buffer of eight
  // has room for it.
  ASSERT_EQ(n, 6);
  EXPECT_NEAR(pts[5].x, pts[0].x, 1e-3f);
  EXPECT_NEAR(pts[5].y, pts[0].y, 1e-3f);
}

TEST_F(ImageDrawing, HorizontalFillDrawsOnlyTheFilledPart) {
  GameObject* canvas = MakeCanvas();
  // 800 canvas units cover 400 pixels in this scene, a scale of one half.
  UIImage* bar = MakeImage(canvas, {0.5f, 0.5f}, {800, 60});
  bar->cornerRadius = 30;
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0.4f);
  // The bar spans screen x 70..470; 40 % ends at 230.
  EXPECT_NEAR(MaxX(Collect()), 70 + 0.4f * 400, 0.01f);
  bar->fillOrigin = FillOrigin::Right;
  float minX = 1e9f;
  // Looping over a member of the returned temporary keeps the whole temporary alive until the loop
  // ends.
  for (const UiVertex& v : Collect().vertices) minX = std::min(minX, v.x);
  // Filling from the right keeps the right edge and moves the left one to 470 - 160 = 310.
  EXPECT_NEAR(minX, 470 - 0.4f * 400, 0.01f);
  bar->SetFillAmount(0);
  EXPECT_TRUE(Collect().vertices.empty());
  // Clamped to 1, so the bar is drawn whole and not five times as wide.
  bar->SetFillAmount(5);
  EXPECT_GT(MaxX(Collect()), 470) << "full: the rim's antialiasing reaches past the edge";
}

TEST_F(ImageDrawing, GroupsMultiplyOpacityAndSwitchedOffCanvasesDrawNothing) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas, {0.5f, 0.5f}, {400, 400});
  CanvasGroup* outer = panel->gameObject()->AddComponent<CanvasGroup>();
  UIImage* image = MakeImage(panel->gameObject(), {0.5f, 0.5f}, {100, 100});
  image->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  image->SetColor(Color(1, 0, 0, 0.8f));
  outer->SetAlpha(0.5f);
  UiDrawData d = Collect();
  ASSERT_FALSE(d.vertices.empty());
  // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2, which is 51 of 255. One
  // step of rounding is allowed.
  EXPECT_NEAR(d.vertices[0].color[3], std::lround(0.8f * 0.25f * 255), 1);
  // Compares addresses: the draw data points at the atlas picture and holds no copy.
  EXPECT_EQ(d.sprites, &SpriteAtlas::Get().image());

  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(Collect().vertices.empty());
}

TEST_F(ImageDrawing, UiPropertiesTween) {
  GameObject* canvas = MakeCanvas();
  UIImage* bar = MakeImage(canvas, {0.5f, 0.5f}, {800, 60});
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0);
  CanvasGroup* group = bar->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* rt = bar->gameObject()->GetComponent<RectTransform>();
  DOFillAmount(bar, 0.4f, 0.25f);
  DOFade(group, 0.0f, 0.25f);
  DOColor(bar, Color(0, 1, 0, 1), 0.25f);
  DOAnchorPos(rt, {0, 300}, 0.25f);
  DOScale(rt, 1.5f, 0.25f);
  // The frames have to outlast the 0.25 s tweens, since final values are checked below.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(bar->fillAmount(), 0.4f, 1e-5f);
  EXPECT_NEAR(group->alpha(), 0.0f, 1e-5f);
  EXPECT_EQ(bar->color(), Color(0, 1, 0, 1));
  EXPECT_NEAR(rt->anchoredPosition().y, 300, 1e-3f);
  // The screen rectangle includes the scale: 400 pixels grow to 600.
  EXPECT_NEAR(rt->screenRect().width, 400 * 1.5f, 1e-2f);
}

TEST(SpriteAtlasTest, BuiltInIconsArePaintedAndCustomPicturesAdded) {
  SpriteAtlas& atlas = SpriteAtlas::Get();
  // Running up to Count brings a newly added icon into the test by itself.
  for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
    Sprite s = atlas.Get(static_cast<Icon>(i));
    ASSERT_TRUE(s) << SpriteAtlas::IconName(static_cast<Icon>(i));
    const SpriteAtlas::Entry* e = atlas.Info(s);
    // Some ink in the middle of every icon, none in its corners.
    int inked = 0;
    // Samples every fourth pixel in both directions. The offset steps to the icon's place in the
    // shared picture, and + 3 selects alpha.
    for (int y = 0; y < e->height; y += 4)
      for (int x = 0; x < e->width; x += 4)
        inked += atlas.image().rgba[((e->y + y) * atlas.image().width + e->x + x) * 4 + 3] > 128;
    EXPECT_GT(inked, 40) << e->name;
    // The icon's first pixel must be fully transparent.
    EXPECT_EQ(atlas.image().rgba[(e->y * atlas.image().width + e->x) * 4 + 3], 0) << e->name;
  }
  // Widened to size_t before multiplying, so the product is not computed in int.
  EXPECT_EQ(atlas.image().rgba.size(), static_cast<size_t>(atlas.image().width) * atlas.image().height * 4);

  uint32_t before = atlas.version();
  Sprite badge = atlas.Add("test_badge", 40, 20, [](Image& img) {
    // Sets red and alpha and leaves green and blue as they were.
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = 255, img.rgba[i + 3] = 128;
  });
  ASSERT_TRUE(badge);
  EXPECT_EQ(atlas.Find("test_badge"), badge);
  // Adding a picture must raise the version, which lets a holder of an older number notice the
  // change.
  EXPECT_GT(atlas.version(), before);
  EXPECT_FLOAT_EQ(atlas.Aspect(badge), 2.0f);
  const SpriteAtlas::Entry* e = atlas.Info(badge);
  const uint8_t* px = &atlas.image().rgba[(e->y * atlas.image().width + e->x) * 4];
  // Red 255 times alpha 128/255 gives 128.
  EXPECT_EQ(px[0], 128) << "stored premultiplied";
  EXPECT_EQ(px[3], 128);
  // An unknown name gives a sprite that tests false.
  EXPECT_FALSE(atlas.Find("no_such_picture"));
}

}  // namespace
}  // namespace sw
