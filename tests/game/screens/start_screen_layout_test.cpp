// The start screen at four window shapes (a 540x960 phone, a tall phone, a
// tablet and a landscape desktop window): every part inside the window and
// no two parts on top of each other; drawn off-screen where the machine can,
// with a look at a few colours. SWARMWAY_SCREENSHOT_DIR=dir keeps
// start_screen_WxH.png for a person to look at.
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
#include "engine/core/transform.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/sdk/ad_screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/player/player_manager.h"
#include "game/screens/start_screen_content.h"
#include "game/screens/start_ui_pop_up_controller.h"
#include "game/screens/start_ui_pop_up_view.h"
#include "game/ui/banner_safe_area.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/ui_screen.h"

namespace {

struct WindowShape {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const WindowShape kShapes[] = {{540, 960}, {1080, 2400}, {768, 1024}, {960, 540}};

// The parts a player reads or presses, by their object names.
const char* const kParts[] = {"VibrationButton", "AudioButton",  "Coins",         "LevelPill",
                              "SkinsButton",     "WheelButton",  "OptionsButton", "LeftUpgrade",
                              "UnitsBoost",      "RightUpgrade", "PlayButton"};

sw::GameObject* FindByName(sw::Transform* t, const std::string& name) {
  if (t->gameObject()->name() == name) return t->gameObject();
  for (int i = 0; i < t->childCount(); ++i)
    if (sw::GameObject* found = FindByName(t->GetChild(i), name)) return found;
  return nullptr;
}

bool Overlap(const sw::Rect& a, const sw::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class StartScreenLayout : public ::testing::Test {
 protected:
  void TearDown() override {
    sw::Engine::Get().Reset();
    ui_.reset();
    sw::Screen::SetSize(540, 960);
  }

  // The screen over a wallet with 45 coins: the left card affordable, the
  // right one an ad offer; with a banner ad across the bottom when asked.
  StartUIPopUpController* Open(const WindowShape& shape, bool withBanner = false) {
    sw::Engine::Get().Reset();
    sw::Screen::SetSize(shape.width, shape.height);
    ui_ = std::make_unique<sw::UiSystem>();
    if (withBanner) sw::sdk::BannerView::Create("banner")->SetVisible(true);
    sw::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>()->Wallet().SetCoins(45);
    sw::GameObject* root = content::BuildStartUIPopUp(nullptr, {"StartUIPopUp", PopUpProrities::NORMAL});
    auto* start = root->GetComponent<StartUIPopUpController>();
    start->Initialize();
    for (int i = 0; i < 30; ++i) sw::Engine::Get().Tick(1.0 / 60.0);  // faded in
    return start;
  }

  static void ExpectLaidOut(StartUIPopUpController* start, const WindowShape& shape) {
    const sw::Rect window(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height));
    std::vector<std::pair<std::string, sw::Rect>> rects;
    for (const char* name : kParts) {
      sw::GameObject* part = FindByName(start->transform(), name);
      ASSERT_NE(part, nullptr) << name;
      const sw::Rect r = part->GetComponent<sw::RectTransform>()->screenRect();
      EXPECT_GE(r.xMin(), window.xMin()) << name;
      EXPECT_GE(r.yMin(), window.yMin()) << name;
      EXPECT_LE(r.xMax(), window.xMax()) << name;
      EXPECT_LE(r.yMax(), window.yMax()) << name;
      EXPECT_GT(r.width, 8.0f) << name << " is too small to press";
      rects.emplace_back(name, r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i].second, rects[j].second)) << rects[i].first << " overlaps " << rects[j].first;
  }

  std::unique_ptr<sw::UiSystem> ui_;
};

TEST_F(StartScreenLayout, EveryPartFitsTheWindowWithoutOverlapAtEveryShape) {
  for (const WindowShape& shape : kShapes) {
    SCOPED_TRACE(shape.Name());
    StartUIPopUpController* start = Open(shape);
    ExpectLaidOut(start, shape);
    EXPECT_EQ(start->StartView()->playerCoinsText->text(), "45");
  }
}

TEST_F(StartScreenLayout, ABannerAdPushesTheScreenUpAndItStillFits) {
  for (const WindowShape& shape : kShapes) {
    SCOPED_TRACE(shape.Name());
    StartUIPopUpController* start = Open(shape, true);
    const float banner = BannerSafeArea::BannerHeightPx();
    ASSERT_GT(banner, 0.0f);
    ExpectLaidOut(start, shape);
    for (const char* name : kParts) {
      const sw::Rect r = FindByName(start->transform(), name)->GetComponent<sw::RectTransform>()->screenRect();
      EXPECT_GE(r.yMin(), banner - 0.5f) << name << " lies under the banner";
    }
  }
}

class StartScreenScreenshot : public sw::test::OffscreenGlSuite<StartScreenLayout> {
 protected:
  void TearDown() override {
    StartScreenLayout::TearDown();
    if (sw::Renderer* r = renderer()) r->Resize(540, 960);
  }
  static sw::Color At(const sw::Image& img, sw::Vector2 p) {
    return img.Pixel(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
  }
};

TEST_F(StartScreenScreenshot, DrawnAtEveryShapeWithPlayGreenAndTheAdCardBlue) {
  for (const WindowShape& shape : kShapes) {
    SCOPED_TRACE(shape.Name());
    renderer()->Resize(shape.width, shape.height);
    StartUIPopUpController* start = Open(shape, true);
    sw::Image img;
    ASSERT_TRUE(sw::test::RenderUi(*renderer(), *ui_, shape.width, shape.height, "start_screen_" + shape.Name(), img));
    ASSERT_EQ(img.width, shape.width);
    // Inside PLAY, off its label: the button's green, more green than red or blue.
    const sw::Rect play = FindByName(start->transform(), "PlayButton")->GetComponent<sw::RectTransform>()->screenRect();
    const sw::Color face = At(img, {play.xMin() + play.width * 0.06f, play.center().y});
    EXPECT_GT(face.g, face.r) << "PLAY is green";
    EXPECT_GT(face.g, face.b) << "PLAY is green";
    // The right card is an ad offer (45 coins < 50): its face is the ad blue, bluer than red.
    const sw::Rect right =
        FindByName(start->transform(), "RightUpgrade")->GetComponent<sw::RectTransform>()->screenRect();
    const sw::Color card = At(img, {right.xMin() + right.width * 0.12f, right.center().y});
    EXPECT_GT(card.b, card.r + 0.1f) << "the ad look";
  }
}

}  // namespace
