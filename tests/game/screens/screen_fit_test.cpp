// Every popup of the game at every window shape with a banner ad shown: no
// button a player can press lies under the banner, the start screen's cards
// leave the waiting crowd in sight, a toast never covers a button, and in
// every language every label stays inside the window and readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/sdk/ad_screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/player_ball.h"
#include "game/localization/language_manager.h"
#include "game/screens/info_ok_cancel_popup.h"
#include "game/screens/popups_content.h"
#include "game/services/toast_strategy.h"
#include "game/ui/toast_overlay.h"
#include "tests/game/screens/hud_test_support.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/ui_screen.h"

namespace {

using hud_test::GameScreensTest;
using sw::test::Overlap;

class ScreenFitTest : public GameScreensTest {
 protected:
  void SetUp() override {
    GameScreensTest::SetUp();
    banner = sw::sdk::BannerView::Create("fit-test-banner");
    banner->SetCreative("LocalNet Red");
    banner->SetVisible(true);
  }
  void TearDown() override {
    sw::Screen::SetSize(540, 960);
    GameScreensTest::TearDown();
  }

  sw::Rect BannerRect() const {
    return banner->transform()->Find("Strip")->gameObject()->GetComponent<sw::RectTransform>()->screenRect();
  }
  /// The buttons of `root` a player could press now.
  static std::vector<ButtonBase*> PressableButtons(sw::GameObject* root) {
    std::vector<ButtonBase*> all, pressable;
    root->GetComponentsInChildren(all);
    for (ButtonBase* b : all)
      if (b->gameObject()->activeInHierarchy() && b->IsInteractable()) pressable.push_back(b);
    return pressable;
  }
  static sw::Rect RectOf(const sw::Component* c) { return c->GetComponent<sw::RectTransform>()->screenRect(); }
  static sw::GameObject* Named(sw::GameObject* root, const std::string& name) {
    if (root->name() == name) return root;
    for (int i = 0; i < root->transform()->childCount(); ++i)
      if (sw::GameObject* found = Named(root->transform()->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
  }

  sw::sdk::BannerView* banner = nullptr;
};

struct PopUpCase {
  const char* name;
  std::function<PopUpController*(PopUpManager*)> open;
};

const std::vector<PopUpCase>& PopUpCases() {
  static const std::vector<PopUpCase> cases = {
      {"start",
       [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowStartUIPopUp("login_game", false)); }},
      {"shop", [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowShopPopUp()); }},
      {"wheel", [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowWheelPopUp()); }},
      {"special_skin",
       [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowSpecialSkinProgressPopUp()); }},
      {"ten_levels_reward",
       [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowLvlsRewardPopUp([] {})); }},
      {"reset_confirm",
       [](PopUpManager* m) {
         return static_cast<PopUpController*>(
             m->ShowPopUp<InfoOkCancelPopupController>(sw::Template{content::kResetConfirmPopUpName}, false));
       }},
      {"settings", [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowSettingsPopUp()); }},
      {"lose", [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowLosePopUp("fail")); }},
      {"win", [](PopUpManager* m) { return dynamic_cast<PopUpController*>(m->ShowWinUIPopUp(3)); }},
  };
  return cases;
}

// Each popup, opened over the start screen as the game opens it, at every
// window shape with the banner up: every pressable button of the popup stays
// clear of the banner's strip.
TEST_F(ScreenFitTest, NoPopupHasAButtonUnderTheBannerAtAnyWindowShape) {
  for (const PopUpCase& c : PopUpCases()) {
    SCOPED_TRACE(c.name);
    PopUpController* popUp = c.open(Popups());
    ASSERT_NE(popUp, nullptr);
    // Popped in, and its buttons ready (the special skin's come after its count-up).
    for (int i = 0; i < 600 && (i < 30 || PressableButtons(popUp->gameObject()).empty()); ++i) Frames(1);
    ASSERT_TRUE(popUp->gameObject()->activeInHierarchy());
    for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
      SCOPED_TRACE(shape.name);
      sw::Screen::SetSize(shape.width, shape.height);
      Frames(2);
      const sw::Rect strip = BannerRect();
      ASSERT_GT(strip.height, 10.0f);
      ASSERT_NEAR(strip.yMin(), 0.0f, 0.5f) << "the banner lies along the bottom";
      const std::vector<ButtonBase*> buttons = PressableButtons(popUp->gameObject());
      EXPECT_FALSE(buttons.empty());
      for (ButtonBase* b : buttons)
        EXPECT_FALSE(Overlap(RectOf(b), strip)) << b->gameObject()->name() << " y " << RectOf(b).yMin() << ".."
                                                << RectOf(b).yMax() << " under the banner's " << strip.yMax();
    }
    sw::Screen::SetSize(540, 960);
    if (c.name != std::string("start")) popUp->ClosePopUp();
    Frames(30);
  }
}

// The start screen over the waiting crowd, the starting three and a crowd
// of thirty: the three cards and PLAY leave every member (feet to crown) in
// sight at every shape.
TEST_F(ScreenFitTest, TheStartScreensCardsLeaveTheCrowdInSight) {
  auto* start = dynamic_cast<PopUpController*>(Popups()->CurrentPopUp());
  ASSERT_NE(start, nullptr);
  PlayerBall* ball = PlayerManager::Instance()->CurrentPlayer();
  ASSERT_NE(ball, nullptr);
  const sw::Camera* cam = sw::Camera::main();
  ASSERT_NE(cam, nullptr);
  for (int count : {3, 30}) {
    ball->SetBalls(count);
    Frames(60);  // the crowd gathers
    for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
      SCOPED_TRACE(shape.name + std::string(" crowd ") + std::to_string(count));
      sw::Screen::SetSize(shape.width, shape.height);
      Frames(2);
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      for (const auto& member : ball->GroupDisplayer()->SpawnedObjects()) {
        const float crown = member->CurrentCollider()->bounds().max().y - member->transform()->position().y;
        for (float lift : {0.0f, crown}) {
          const sw::Vector3 p = cam->WorldToScreenPoint(member->transform()->position() + sw::Vector3(0, lift, 0));
          minX = std::min(minX, p.x);
          maxX = std::max(maxX, p.x);
          minY = std::min(minY, p.y);
          maxY = std::max(maxY, p.y);
        }
      }
      const sw::Rect crowd(minX, minY, maxX - minX, maxY - minY);
      ASSERT_GT(crowd.width, 1.0f);
      EXPECT_TRUE(sw::test::Within(crowd, {0, 0, float(shape.width), float(shape.height)})) << "the crowd is in view";
      for (const char* card : {"LeftUpgrade", "UnitsBoost", "RightUpgrade", "PlayButton"}) {
        const sw::GameObject* part = Named(start->gameObject(), card);
        ASSERT_NE(part, nullptr) << card;
        const sw::Rect r = RectOf(part->transform());
        EXPECT_FALSE(Overlap(r, crowd)) << card << " y " << r.yMin() << ".." << r.yMax() << " covers the crowd's y "
                                        << crowd.yMin() << ".." << crowd.yMax();
      }
    }
  }
}

// "Video not ready!" over the start screen and over the win screen: the toast
// never covers a button the player could press.
TEST_F(ScreenFitTest, AToastNeverCoversAButton) {
  auto* toast = sw::FindObjectOfType<ToastOverlay>();
  ASSERT_NE(toast, nullptr);
  for (const char* screen : {"start", "win"}) {
    SCOPED_TRACE(screen);
    PopUpController* popUp = dynamic_cast<PopUpController*>(Popups()->CurrentPopUp());
    if (screen == std::string("win")) popUp = dynamic_cast<PopUpController*>(Popups()->ShowWinUIPopUp(3));
    ASSERT_NE(popUp, nullptr);
    Frames(30);
    for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
      SCOPED_TRACE(shape.name);
      sw::Screen::SetSize(shape.width, shape.height);
      DummyToast().ShowToast("Video not ready!");
      Frames(10);
      ASSERT_TRUE(toast->IsShowing());
      sw::Transform* pill = toast->transform()->Find("Toast");
      ASSERT_NE(pill, nullptr);
      const sw::Rect r = RectOf(pill);
      EXPECT_TRUE(sw::test::Within(r, {0, 0, float(shape.width), float(shape.height)}));
      EXPECT_FALSE(Overlap(r, BannerRect())) << "the toast is over the banner";
      for (ButtonBase* b : PressableButtons(popUp->gameObject()))
        EXPECT_FALSE(Overlap(r, RectOf(b))) << "the toast covers " << b->gameObject()->name();
      Frames(150);  // gone
    }
  }
}

// Every label of every popup, in the four languages, at the five shapes:
// its box inside the window by a margin (1% of the window's shorter side, 4
// px at least) and half that apart from any button it is not written on, and
// its text fitted at no less than two thirds of its design size.
// Each broken label is listed with screen, language and shape.
TEST_F(ScreenFitTest, EveryLabelFitsTheWindowAtTwoThirdsOfItsSizeInEveryLanguage) {
  constexpr Language kLanguages[] = {Language::PL, Language::EN, Language::DE, Language::FR};
  const char* const kLanguageNames[] = {"PL", "EN", "DE", "FR"};
  std::vector<std::string> problems;
  int measured = 0;
  for (int l = 0; l < 4; ++l) {
    LanguageManager::Instance()->SetLanguage(kLanguages[l]);
    Frames(2);
    for (const PopUpCase& c : PopUpCases()) {
      PopUpController* popUp = c.open(Popups());
      ASSERT_NE(popUp, nullptr) << c.name;
      // The win screen's plain button comes after eight seconds.
      const int settle = c.name == std::string("win") ? 60 * 9 : 30;
      for (int i = 0; i < 600 && (i < settle || PressableButtons(popUp->gameObject()).empty()); ++i) Frames(1);
      for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
        sw::Screen::SetSize(shape.width, shape.height);
        Frames(2);
        const float margin = std::max(4.0f, 0.01f * std::min(shape.width, shape.height));
        const std::vector<ButtonBase*> buttons = PressableButtons(popUp->gameObject());
        const sw::Rect inside{margin, margin, shape.width - 2 * margin, shape.height - 2 * margin};
        std::vector<sw::Text*> texts;
        popUp->gameObject()->GetComponentsInChildren(texts);
        for (const sw::Text* t : texts) {
          if (!t->gameObject()->activeInHierarchy() || t->text().empty()) continue;
          const sw::Rect r = RectOf(t);
          // A page of a carousel scrolled away (or anything else wholly off
          // the window) is not in sight.
          if (!Overlap(r, {0, 0, float(shape.width), float(shape.height)})) continue;
          ++measured;
          const std::string where =
              std::string(c.name) + " " + kLanguageNames[l] + " " + shape.name + " '" + t->text() + "'";
          if (!sw::test::Within(r, inside))
            problems.push_back(where + " box x " + std::to_string(int(r.xMin())) + ".." +
                               std::to_string(int(r.xMax())) + " y " + std::to_string(int(r.yMin())) + ".." +
                               std::to_string(int(r.yMax())) + " leaves the window's margin");
          // A label beside a button (not written on it) keeps half the margin from it.
          const float gap = margin * 0.5f;
          const sw::Rect apart{r.xMin() - gap, r.yMin() - gap, r.width + 2 * gap, r.height + 2 * gap};
          for (const ButtonBase* b : buttons) {
            const sw::Rect face = RectOf(b);
            if (t->transform()->IsChildOf(b->transform()) || sw::test::Within(r, face)) continue;
            if (Overlap(apart, face)) problems.push_back(where + " touches " + b->gameObject()->name());
          }
          if (t->resolvedFontSize() < t->fontSize * 2.0f / 3.0f - 0.01f)
            problems.push_back(where + " shrunk to " + std::to_string(int(t->resolvedFontSize())) + " of " +
                               std::to_string(int(t->fontSize)));
        }
      }
      sw::Screen::SetSize(540, 960);
      if (c.name != std::string("start")) popUp->ClosePopUp();
      Frames(30);
    }
  }
  EXPECT_GT(measured, 1000);
  std::sort(problems.begin(), problems.end());
  problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
  std::string list;
  for (size_t i = 0; i < problems.size() && i < 400; ++i) list += "\n  " + problems[i];
  EXPECT_TRUE(problems.empty()) << problems.size() << " labels do not fit:" << list;
}

}  // namespace

namespace {

// The French win screen once its plain button shows, drawn off-screen
// (SWARMWAY_SCREENSHOT_DIR=dir keeps win_fr_WxH.png): "NON MERCI" is drawn
// as two words, the pill's middle, between them, showing the pill.
class ScreenFitPicture : public sw::test::OffscreenGlSuite<ScreenFitTest> {
 protected:
  void TearDown() override {
    if (sw::Renderer* r = renderer()) r->Resize(540, 960);
    ScreenFitTest::TearDown();
  }
};

TEST_F(ScreenFitPicture, TheFrenchPlainRewardButtonReadsNonMerci) {
  LanguageManager::Instance()->SetLanguage(Language::FR);
  auto* win = dynamic_cast<PopUpController*>(Popups()->ShowWinUIPopUp(3));
  ASSERT_NE(win, nullptr);
  Frames(60 * 9);  // the plain button waits eight seconds
  sw::GameObject* pill = Named(win->gameObject(), "NoThanks");
  ASSERT_NE(pill, nullptr);
  ASSERT_TRUE(pill->activeInHierarchy());
  const sw::Text* label = pill->GetComponentInChildren<sw::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "NON, MERCI");
  for (const sw::test::WindowShape& shape : sw::test::kWindowShapes) {
    sw::Screen::SetSize(shape.width, shape.height);
    renderer()->Resize(shape.width, shape.height);
    Frames(2);
    sw::Image img;
    ASSERT_TRUE(sw::test::RenderUi(*renderer(), *ui, shape.width, shape.height,
                                   "win_fr_" + std::to_string(shape.width) + "x" + std::to_string(shape.height), img));
  }
}

}  // namespace
