// Off-screen picture of a sample screen (a panel with a title, a coin
// counter with its icon, two buttons and a progress bar at 40 %), checked
// tolerantly: the expected colours where the layout puts each element.
// SWARMWAY_SCREENSHOT_DIR=dir keeps the PNG for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/offscreen_context.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/offscreen_gl.h"

namespace sw {
namespace {

using test::UiScene;

const Color kPanel = Color::FromHex(0xFFF6E5);
const Color kHeader = Color::FromHex(0xFF7A45);
const Color kGreen = Color::FromHex(0x4CD964);
const Color kBlue = Color::FromHex(0x3FA9F5);
const Color kTrack = Color::FromHex(0x5B4A7A);
const Color kFill = Color::FromHex(0xFFC531);

// Plain pointers to the elements that the checks look up after drawing. The struct owns nothing,
// so they are good only while the scene's objects live.
struct SampleScreen {
  RectTransform* panel;
  RectTransform* title;
  RectTransform* coinIcon;
  RectTransform* coinText;
  RectTransform* bar;
  UIImage* barFill;
  RectTransform* claim;
  RectTransform* skip;
};

// Builds one rectangle as a child of parent and hands back its image, so a caller can go on to set
// gradient, border or fill. Later siblings lie above earlier ones, which makes the order of the
// calls part of the picture.
UIImage* Shape(GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset, Color c, float radius,
               const char* name = "shape") {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->AddComponent<RectTransform>()->Place(anchor, size, offset);
  UIImage* img = go->AddComponent<UIImage>(c);
  img->cornerRadius = radius;
  return img;
}

// A soft shadow under a rounded rectangle: the same shape, dark, blurred, lower.
void DropShadow(GameObject* parent, Vector2 size, Vector2 offset, float radius, float blur, float alpha) {
  UIImage* s = Shape(parent, {0.5f, 0.5f}, size, offset + Vector2{0, -blur * 0.5f}, Color(0.1f, 0.05f, 0.2f, alpha),
                     radius, "shadow");
  s->softness = blur;
  s->raycastTarget = false;
}

Text* Label(GameObject* parent, const char* s, Vector2 size, Vector2 offset, float fontSize, Color c, float outline) {
  GameObject* go = GameObject::Create("label", parent->transform());
  go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, size, offset);
  Text* t = go->AddComponent<Text>(s, fontSize);
  t->SetColor(c);
  t->outlineWidth = outline;
  t->outlineColor = Color::FromHex(0x3A2A5C);
  t->shadowOffset = {0, -6};
  t->autoSize = true;
  t->minFontSize = 20;
  return t;
}

// A chunky casual-game button: shadow, darker rim below, gradient face, gloss, label.
RectTransform* GameButton(GameObject* parent, Vector2 offset, Color face, const char* text, Sprite icon) {
  const Vector2 size{380, 150};
  // Shadow, rim and face are siblings of one size, made from back to front. The rim sits 12 units
  // lower than the face, so a strip of it shows underneath.
  DropShadow(parent, size, offset + Vector2{0, -14}, 44, 20, 0.35f);
  UIImage* rim =
      Shape(parent, {0.5f, 0.5f}, size, offset + Vector2{0, -12}, Color::Lerp(face, Color::black(), 0.3f), 44, "rim");
  rim->raycastTarget = false;
  // The face takes the label text as its object name, which is what a failed colour check prints.
  // Gloss, icon and label are its children and move with it.
  UIImage* body = Shape(parent, {0.5f, 0.5f}, size, offset, face, 44, text);
  body->gradient = 0.25f;
  body->gameObject()->AddComponent<Button>();
  UIImage* gloss =
      Shape(body->gameObject(), {0.5f, 1}, {size.x - 40, 44}, {0, -30}, Color(1, 1, 1, 0.28f), 22, "gloss");
  gloss->raycastTarget = false;
  // An icon shifts the label 40 units right and narrows it by 80, so its right edge stays put: 320
  // wide from -160 to 160 without an icon, 240 wide from -80 to 160 with one.
  float textX = 0;
  if (icon) {
    GameObject* go = GameObject::Create("icon", body->transform());
    go->AddComponent<RectTransform>()->Place({0, 0.5f}, {84, 84}, {70, 2});
    go->AddComponent<UIImage>(icon)->raycastTarget = false;
    textX = 40;
  }
  Label(body->gameObject(), text, {size.x - 60 - textX * 2, 90}, {textX, 4}, 64, Color::white(), 0.12f);
  return body->gameObject()->GetComponent<RectTransform>();
}

SampleScreen BuildSampleScreen(GameObject* canvas) {
  SampleScreen s{};
  SpriteAtlas& atlas = SpriteAtlas::Get();
  Shape(canvas, {0.5f, 0.5f}, {0, 0}, {}, Color(0.08f, 0.04f, 0.2f, 0.45f), 0, "dim")
      ->gameObject()
      ->GetComponent<RectTransform>()
      ->Stretch();

  // Coin counter, top-left.
  UIImage* pill = Shape(canvas, {0, 1}, {360, 110}, {230, -110}, Color(0.1f, 0.06f, 0.25f, 0.55f), 55, "coins");
  GameObject* icon = GameObject::Create("coin", pill->transform());
  s.coinIcon = icon->AddComponent<RectTransform>();
  s.coinIcon->Place({0, 0.5f}, {120, 120}, {40, 4});
  icon->AddComponent<UIImage>(atlas.Get(Icon::Coin));
  Text* coins = Label(pill->gameObject(), "1,250", {210, 80}, {50, 2}, 64, Color::white(), 0.12f);
  coins->alignment = TextAlign::Left;
  s.coinText = coins->gameObject()->GetComponent<RectTransform>();

  // The panel.
  GameObject* root = GameObject::Create("panelRoot", canvas->transform());
  // The root draws nothing itself. It makes header and panel siblings, so the header can lie over
  // the panel's top edge: the panel reaches from -530 to 470, the header from 375 to 525.
  root->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {900, 1100}, {0, 40});
  DropShadow(root, {880, 1000}, {0, -30}, 64, 48, 0.45f);
  UIImage* panel = Shape(root, {0.5f, 0.5f}, {880, 1000}, {0, -30}, kPanel, 64, "panel");
  panel->gradient = 0.6f;
  panel->borderWidth = 10;
  panel->borderColor = Color::FromHex(0xFFD9A0);
  s.panel = panel->gameObject()->GetComponent<RectTransform>();

  DropShadow(root, {700, 150}, {0, 440}, 40, 20, 0.3f);
  UIImage* header = Shape(root, {0.5f, 0.5f}, {700, 150}, {0, 450}, kHeader, 40, "header");
  header->gradient = 0.3f;
  header->borderWidth = 8;
  header->borderColor = Color::FromHex(0xE0522A);
  Text* title = Label(header->gameObject(), "LEVEL COMPLETE", {620, 100}, {0, 4}, 72, Color::white(), 0.13f);
  s.title = title->gameObject()->GetComponent<RectTransform>();
  for (int i = -1; i <= 1; ++i) {
    GameObject* star = GameObject::Create("star", root->transform());
    star->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, Vector2{150, 150} * (i == 0 ? 1.25f : 1.0f),
                                               {i * 190.0f, 280 + (i == 0 ? 30.0f : 0.0f)});
    star->AddComponent<UIImage>(atlas.Get(Icon::Star));
  }

  Label(panel->gameObject(), "Reward", {600, 80}, {0, 120}, 60, Color::FromHex(0x6A4FA0), 0.0f)->shadowOffset = {};
  Text* amount = Label(panel->gameObject(), "<color=#FFB300>+148</color> coins", {600, 100}, {0, 30}, 84,
                       Color::FromHex(0x3A2A5C), 0.0f);
  amount->shadowOffset = {};

  // Progress bar at 40 %.
  UIImage* track = Shape(panel->gameObject(), {0.5f, 0.5f}, {700, 64}, {0, -110}, kTrack, 32, "track");
  track->borderWidth = 6;
  track->borderColor = Color::FromHex(0x3E2F5C);
  s.bar = track->gameObject()->GetComponent<RectTransform>();
  // The fill is 8 units smaller than the track on each side, clear of the 6-unit border. At 0.4 it
  // covers 273.6 of its 684 units, so gold runs from 8 to about 282 of the bar's 700.
  s.barFill = Shape(track->gameObject(), {0.5f, 0.5f}, {684, 48}, {}, kFill, 24, "fill");
  s.barFill->gradient = 0.35f;
  s.barFill->fillMethod = FillMethod::Horizontal;
  s.barFill->SetFillAmount(0.4f);
  Label(track->gameObject(), "40%", {200, 56}, {0, 0}, 44, Color::white(), 0.14f)->shadowOffset = {};

  s.claim = GameButton(panel->gameObject(), {-205, -330}, kGreen, "x2", atlas.Get(Icon::Video));
  s.skip = GameButton(panel->gameObject(), {205, -330}, kBlue, "NEXT", Sprite{});
  return s;
}

class UiScreenshot : public test::OffscreenGlSuite<UiScene> {
 protected:
  // Sum of the three channel differences, 0 to 3 for channels within 0 to 1; alpha is left out.
  // Gold fill against dark track comes to about 1.41, far above the tolerances used below.
  static float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
  // Screen point (origin bottom-left) to image pixel (row 0 at the top).
  static Color At(const Image& img, Vector2 p) {
    // In a picture 960 high, y 0 is read from row 959 and y 300 from row 659. The point has to lie
    // inside the picture; nothing is clamped here.
    return img.Pixel(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
  }
  static int CountNear(const Image& img, const Rect& r, Color c, float tolerance) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
        n += Distance(At(img, {float(x), float(y)}), c) < tolerance;
    return n;
  }
};

TEST_F(UiScreenshot, SampleScreenDrawsEveryElementWhereTheLayoutPutsIt) {
  SampleScreen s = BuildSampleScreen(MakeCanvas());
  Frame();
  DrawList list;
  list.camera.view = Matrix4x4::identity();
  list.camera.projection = Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 100);
  list.camera.clearColor = Color::FromHex(0x6FC3FF);
  list.lighting.fogColor = Color::FromHex(0xBFE6FF);
  ui_->Collect(list.ui);
  renderer()->Render(list);
  Image img;
  ASSERT_TRUE(renderer()->ReadPixels(img));
  if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(WritePng(std::string(dir) + "/ui_sample_screen.png", img, &error)) << error;
  }
  // The list holds no world objects, so the calls left are the sky's and the UI's. An element that
  // could not share the UI's batch would push the count past 2.
  EXPECT_LE(renderer()->LastStats().drawCalls, 2) << "the whole UI is one draw call (plus the sky)";

  // Panel body: near its left edge, inside the border, away from the text.
  Rect panel = s.panel->screenRect();
  // At half a pixel per canvas unit, 20 pixels are 40 units: past the 10-unit border and short of
  // the texts, whose 600-wide boxes start 140 units in.
  EXPECT_LT(Distance(At(img, {panel.xMin() + 20, panel.center().y + 60}), kPanel), 0.25f);
  // Progress bar: filled gold in its first 40 %, the dark track after.
  Rect bar = s.bar->screenRect();
  EXPECT_LT(Distance(At(img, {bar.xMin() + bar.width * 0.2f, bar.center().y}), kFill), 0.35f);
  EXPECT_LT(Distance(At(img, {bar.xMin() + bar.width * 0.8f, bar.center().y}), kTrack), 0.2f);
  // 45 % of 700 is 315, past the end of the gold at about 282. The point lies inside the label's
  // box, 250 to 450, where ink may show, so the check asks only that it is not gold.
  EXPECT_GT(Distance(At(img, {bar.xMin() + bar.width * 0.45f, bar.center().y}), kFill), 0.5f);
  // Buttons: their face colours beside their labels.
  for (auto [button, face] : {std::pair{s.claim, kGreen}, std::pair{s.skip, kBlue}}) {
    Rect r = button->screenRect();
    // 14 pixels are 28 units, and the label's box ends 30 units from the right edge, so the
    // sampled point falls just outside it.
    EXPECT_LT(Distance(At(img, {r.xMax() - 14, r.center().y}), face), 0.35f) << button->gameObject()->name();
  }
  // The coin icon is gold at its centre; the counter and title texts have white ink.
  Color coin = At(img, s.coinIcon->screenRect().center());
  EXPECT_GT(coin.r, 0.85f);
  EXPECT_GT(coin.g, 0.55f);
  EXPECT_LT(coin.b, 0.4f);
  // Glyph edges blend into their background, so pixels near white are counted instead of reading
  // one point. Plain header orange is about 1.25 away from white and does not count.
  EXPECT_GT(CountNear(img, s.coinText->screenRect(), Color::white(), 0.15f), 60);
  EXPECT_GT(CountNear(img, s.title->screenRect(), Color::white(), 0.15f), 300);
  // Outside the panel: the dimmed sky.
  Color dimmed = At(img, {20, 300});
  // The point is left of the panel. A straight blend of blue 1.0 with the dim layer's 0.2 at alpha
  // 0.45 gives 0.64, well under the limit of 0.9.
  EXPECT_LT(dimmed.b, Color::FromHex(0x6FC3FF).b - 0.1f);
  EXPECT_GT(dimmed.b, dimmed.r);
}

}  // namespace
}  // namespace sw
