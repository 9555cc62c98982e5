// The leaderboard panel drawn off-screen inside a host rectangle, as the win
// screen will host it, at four window shapes: every row inside the rectangle,
// rows stacked without overlap, the player's row in its own colour, and ink
// in the labels. SWARMWAY_SCREENSHOT_DIR=dir keeps leaderboard_panel_WxH.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/rewards/game_leaderboard_manager.h"
#include "game/rewards/leaderboard_displayer.h"
#include "game/rewards/rewards_content.h"
#include "game/ui/ui_kit.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/ui_screen.h"

namespace {

// Builds a canvas with a plain backdrop and the board in a host rectangle, draws it off-screen,
// and compares the layout rectangles with the pixels of the same picture. For each shape the
// engine is reset and the screen and renderer are resized before any objects are made; then come
// Init(), two ticks, Collect(), Render() and ReadPixels(). This colour is both the clear colour
// and the backdrop, so a pixel outside the host can be compared with one known value. Layout
// rectangles start at the bottom left and images at the top left, and At() converts between them.
const sw::Color kBackdrop = sw::Color::FromHex(0x58C8FF);

class LeaderboardPanelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    sw::Engine::Get().Reset();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    content::RegisterRewardsContent();
  }
  void TearDown() override {
    // The objects are cleared while the UI system still exists; only then is it released.
    sw::Engine::Get().Reset();
    ui_.reset();
    sw::Screen::SetSize(540, 960);
    // The renderer is shared beyond one test, so its size goes back to 540 by 960 together with
    // the screen's. It can be null here, hence the check.
    if (sw::Renderer* r = sw::test::OffscreenGl::renderer()) r->Resize(540, 960);
  }

  std::unique_ptr<sw::UiSystem> ui_;
};

class LeaderboardPanelScreenshot : public sw::test::OffscreenGlSuite<LeaderboardPanelScene> {
 protected:
  // Sum of the differences in red, green and blue, so black against white gives 3 for components
  // from 0 to 1. Alpha is ignored.
  static float Distance(sw::Color a, sw::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  }
  // Screen point (origin bottom-left) to image pixel (row 0 at the top).
  static sw::Color At(const sw::Image& img, float x, float y) {
    // In an image 960 high, y = 0 reads row 959 and y = 959 reads row 0. The point has to lie
    // inside the image, as nothing is clamped here.
    return img.Pixel(static_cast<int>(x), img.height - 1 - static_cast<int>(y));
  }
  // Walks whole pixels from the truncated minimum up to, but not including, the truncated maximum:
  // 10.0 to 12.9 covers columns 10 and 11. Each pixel closer than the tolerance adds 1.
  static int CountNear(const sw::Image& img, const sw::Rect& r, sw::Color c, float tolerance) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
        n += Distance(At(img, float(x), float(y)), c) < tolerance;
    return n;
  }
};

TEST_F(LeaderboardPanelScreenshot, RowsFitTheHostRectangleAtEveryWindowShape) {
  struct Shape {
    int width, height;
  };
  for (Shape shape : {Shape{540, 960}, Shape{1080, 2400}, Shape{768, 1024}, Shape{960, 540}}) {
    const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    SCOPED_TRACE(name);
    sw::Engine::Get().Reset();
    sw::Screen::SetSize(shape.width, shape.height);
    renderer()->Resize(shape.width, shape.height);
    ui_ = std::make_unique<sw::UiSystem>();

    auto* manager = sw::GameObject::Create("GameLeaderboardManager")->AddComponent<GameLeaderboardManager>();
    manager->Initialize();
    ASSERT_NE(manager->Data(), nullptr);
    const auto& records = manager->Data()->records;
    const int playerScore = records[records.size() / 2].score + 1;  // the middle of the board

    sw::GameObject* canvas = ui_kit::MakeCanvas("WinScreen", 10);
    sw::UIImage* backdrop = ui_kit::Shape(canvas, {0.5f, 0.5f}, {100, 100}, {}, kBackdrop, 0, "Backdrop");
    backdrop->gameObject()->GetComponent<sw::RectTransform>()->Stretch();
    // The part of the win screen the board is given: below the reward, above the buttons.
    sw::GameObject* host = sw::GameObject::Create("BoardHost", canvas->transform());
    auto* hostRect = host->AddComponent<sw::RectTransform>();
    hostRect->SetAnchors({0.06f, 0.2f}, {0.94f, 0.72f});
    hostRect->SetSizeDelta({0, 0});
    LeaderboardDisplayer* board = content::BuildLeaderboardPanel(host);
    board->Init(playerScore);
    sw::Engine::Get().Tick(1.0 / 60.0);
    sw::Engine::Get().Tick(1.0 / 60.0);

    sw::Image img;
    ASSERT_TRUE(sw::test::RenderUi(*renderer(), *ui_, shape.width, shape.height, "leaderboard_panel_" + name, img));
    ASSERT_EQ(img.width, shape.width);
    ASSERT_EQ(img.height, shape.height);

    ASSERT_EQ(board->SpawnedRows.size(), 11u);
    ASSERT_TRUE(board->SpawnedPlayerRow);
    const sw::Rect area = hostRect->screenRect();
    float previousBottom = area.yMax();
    for (const auto& row : board->SpawnedRows) {
      const sw::Rect r = row->gameObject()->GetComponent<sw::RectTransform>()->screenRect();
      const std::string which = "row #" + std::to_string(row->Record().No);
      EXPECT_GE(r.xMin(), area.xMin() - 1) << which;
      EXPECT_LE(r.xMax(), area.xMax() + 1) << which;
      EXPECT_GE(r.yMin(), area.yMin() - 1) << which;
      EXPECT_LE(r.yMax(), previousBottom + 1) << which << " is above the host's top or overlaps the row above";
      previousBottom = r.yMin();
      // Face colour just inside the left edge, halfway up.
      const sw::Color face = At(img, r.xMin() + 6, r.center().y);
      if (row->Record().IsPlayer) {
        EXPECT_LT(Distance(face, ui_kit::palette::kOrange), 0.35f) << which;
      } else {
        EXPECT_LT(Distance(face, sw::Color::white()), 0.3f) << which;
      }
      // The score is drawn: ink of its colour inside its label, at a size that fills the row.
      const sw::Text* score = row->scoreText.Get();
      const sw::Rect scoreRect = score->gameObject()->GetComponent<sw::RectTransform>()->screenRect();
      const sw::Color ink = row->Record().IsPlayer ? sw::Color::white() : ui_kit::palette::kInk;
      EXPECT_GT(CountNear(img, scoreRect, ink, 0.3f), static_cast<int>(scoreRect.height * 2)) << which;
      EXPECT_GT(score->resolvedFontSize(), 0.4f * (r.height / canvas->GetComponent<sw::Canvas>()->scaleFactor()))
          << which;
    }
    // Outside the host rectangle: the screen behind, untouched.
    EXPECT_LT(Distance(At(img, area.center().x, area.yMin() - 20), kBackdrop), 0.1f);
    EXPECT_LT(Distance(At(img, area.center().x, area.yMax() + 20), kBackdrop), 0.1f);
  }
}

}  // namespace
