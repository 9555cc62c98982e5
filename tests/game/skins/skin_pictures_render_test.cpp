// The skins' pictures drawn by the UI off-screen, as the shop and the
// special-skin screen will show them: a grid of tiles with every skin's
// icon, and each special skin as its silhouette filled from the bottom to
// 0 %, 35 %, 70 % and 100 % under its outline. SWARMWAY_SCREENSHOT_DIR=dir
// keeps the PNG (skin_pictures_ui.png) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/skins/units_settings.h"
#include "tests/support/offscreen_gl.h"

namespace {

const sw::Color kRoad = sw::Color::FromHex(0x6B788E);
const sw::Color kTile = sw::Color::FromHex(0xF4F1FF);

class SkinPicturesOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    sw::Engine::Get().Reset();
    sw::Screen::SetSize(540, 960);
    ui_ = std::make_unique<sw::UiSystem>();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    UnitsSettings::ResetCache();
    canvas_ = sw::GameObject::Create("Canvas");
    canvas_->AddComponent<sw::Canvas>();
  }
  void TearDown() override {
    sw::Engine::Get().Reset();
    ui_.reset();
    UnitsSettings::ResetCache();
  }

  sw::UIImage* Image(sw::Vector2 size, sw::Vector2 offset, sw::Color c, sw::Sprite sprite = {}) {
    sw::GameObject* go = sw::GameObject::Create("Image", canvas_->transform());
    go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, size, offset);
    auto* image = go->AddComponent<sw::UIImage>(c);
    image->sprite = sprite;
    return image;
  }

  static float Distance(sw::Color a, sw::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  }
  // Mean colour difference between two rectangles of one size, over their
  // rows from `from` to `to` (shares of the height, from the bottom).
  static float Difference(const sw::Image& img, const sw::Rect& a, const sw::Rect& b, float from, float to) {
    double sum = 0;
    int n = 0;
    const int dx = static_cast<int>(std::lround(b.xMin() - a.xMin())),
              dy = static_cast<int>(std::lround(b.yMin() - a.yMin()));
    for (int y = static_cast<int>(a.yMin() + a.height * from); y < static_cast<int>(a.yMin() + a.height * to); ++y)
      for (int x = static_cast<int>(a.xMin()); x < static_cast<int>(a.xMax()); ++x, ++n)
        sum += Distance(img.Pixel(x, img.height - 1 - y), img.Pixel(x + dx, img.height - 1 - (y + dy)));
    return n ? static_cast<float>(sum / n) : 0.0f;
  }

  std::unique_ptr<sw::UiSystem> ui_;
  sw::GameObject* canvas_ = nullptr;
};

class SkinPicturesScreenshot : public sw::test::OffscreenGlSuite<SkinPicturesOnScreen> {};

TEST_F(SkinPicturesScreenshot, ShopIconsAndSpecialSkinProgressDraw) {
  const UnitsSettings* settings = UnitsSettings::Instance();
  std::vector<const UnitSkinDefinition*> skins;
  for (const UnitSkinDefinition& skin : settings->unitSkinsCollection) skins.push_back(&skin);
  for (const UnitSkinDefinition& skin : settings->SpecialOnlySkins()) skins.push_back(&skin);

  sw::UIImage* background = Image({1080, 1920}, {}, kRoad);
  background->gameObject()->GetComponent<sw::RectTransform>()->Stretch();
  std::vector<sw::UIImage*> icons;
  for (size_t i = 0; i < skins.size(); ++i) {
    sw::Vector2 at{-345.0f + 230.0f * (i % 4), 830.0f - 225.0f * (i / 4)};
    Image({210, 210}, at, kTile)->cornerRadius = 32;
    icons.push_back(Image({196, 196}, at, sw::Color::white(), skins[i]->SkinImage()));
  }
  const float fills[] = {0.0f, 0.35f, 0.7f, 1.0f};
  std::vector<std::vector<sw::UIImage*>> progress;  // the coloured picture of each special, at each fill
  float y = -70.0f;
  for (const UnlockSkinData& special : settings->specialSkinsCollection) {
    progress.emplace_back();
    for (int k = 0; k < 4; ++k) {
      sw::Vector2 at{-360.0f + 240.0f * k, y};
      Image({224, 224}, at, sw::Color::white(), special.shadowSkinSprite);
      sw::UIImage* colored = Image({224, 224}, at, sw::Color::white(), special.coloredSkinSprite);
      colored->fillMethod = sw::FillMethod::Vertical;
      colored->fillOrigin = sw::FillOrigin::Bottom;
      colored->SetFillAmount(fills[k]);
      progress.back().push_back(colored);
      Image({224, 224}, at, sw::Color::white(), special.outlineSkinSprite);
    }
    y -= 215.0f;
  }
  sw::Engine::Get().Tick(1.0 / 60.0);

  sw::DrawList list;
  list.camera.view = sw::Matrix4x4::identity();
  list.camera.projection = sw::Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 100);
  list.camera.clearColor = kRoad;
  ui_->Collect(list.ui);
  renderer()->Render(list);
  sw::Image img;
  ASSERT_TRUE(renderer()->ReadPixels(img));
  if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(sw::WritePng(std::string(dir) + "/skin_pictures_ui.png", img, &error)) << error;
  }

  // Every tile shows a character: a good share of its icon's area is not the tile's colour.
  for (size_t i = 0; i < icons.size(); ++i) {
    sw::Rect r = icons[i]->gameObject()->GetComponent<sw::RectTransform>()->screenRect();
    int differing = 0, count = 0;
    for (int py = static_cast<int>(r.yMin()); py < static_cast<int>(r.yMax()); ++py)
      for (int px = static_cast<int>(r.xMin()); px < static_cast<int>(r.xMax()); ++px, ++count)
        differing += Distance(img.Pixel(px, img.height - 1 - py), kTile) > 0.3f;
    EXPECT_GT(differing, count / 8) << skins[i]->Name();
  }
  // The coloured picture fills from the bottom: at 35 % the legs are in
  // colour while the head is still the bare silhouette; full, it is not.
  for (size_t s = 0; s < progress.size(); ++s) {
    auto rect = [&](int k) { return progress[s][k]->gameObject()->GetComponent<sw::RectTransform>()->screenRect(); };
    EXPECT_GT(Difference(img, rect(1), rect(0), 0.05f, 0.3f), 0.02f) << "special " << s << ": the filled part";
    EXPECT_LT(Difference(img, rect(1), rect(0), 0.45f, 0.95f), 0.01f) << "special " << s << ": the part above";
    EXPECT_GT(Difference(img, rect(3), rect(0), 0.45f, 0.95f), 0.05f) << "special " << s << ": full";
  }
}

}  // namespace
