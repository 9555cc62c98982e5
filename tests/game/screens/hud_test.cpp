// The in-level HUD inside the whole game: shown exactly from a level's start
// to its stop, its texts from the wallet, the progress bar, the refresh
// button giving the level up, the freeze offer of the boss fight with its
// rewarded ad; the level caption UILvlDisplayer; and the layout at four
// window shapes (nothing off screen, nothing overlapping, the middle free).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/core/game_manager.h"
#include "game/crowd/player_ball.h"
#include "game/finales/boss_end_segment.h"
#include "game/finales/end_boss.h"
#include "game/levelflow/gameplay_events.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"
#include "game/screens/lose_pop_up.h"
#include "game/screens/ui_lvl_displayer.h"
#include "game/services/toast_strategy.h"
#include "game/ui/banner_safe_area.h"
#include "game/ui/ui_kit.h"
#include "tests/game/screens/hud_test_support.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/ui_screen.h"

namespace {

using hud_test::GameScreensTest;

// Starts, stops, wins and fails levels through GamePlayManager, then reads the HUD's labels, bar
// and buttons back through its view to see whether they followed. The fixture's SetUp ends on the
// start screen, so a test starts a level before it expects the HUD on screen. Changes go in
// through the wallet, the ball and GameplayEvents; some results are read at once and others after
// stepping frames, and that difference is part of what is checked. The layout tests resize the
// global screen and find the HUD's parts by object name, so a renamed part fails them.
std::string TextOf(const sw::Ref<sw::Text>& text) { return text ? text->text() : "<none>"; }

// Asks the current road again on each call, so no boss pointer is held across a level reset. The
// result is null without a road or when the road ends in another kind of segment; the fixture's
// road table, which closes its one road with a boss, is what gives the tests one.
BossEndSegment* Boss() {
  Road* road = RoadManager::Instance()->CurrentRoad();
  return road ? dynamic_cast<BossEndSegment*>(road->GetEndSegment()) : nullptr;
}

// Passes true to search hidden children as well, so the button is found whether or not the offer
// is showing. Returns null when the offer holds no button, which Tap then reports as a failure.
ButtonBase* FreezeButtonOf(GameHudView* view) {
  std::vector<ButtonBase*> buttons;
  view->FreezEnemyButton()->GetComponentsInChildren(buttons, true);
  return buttons.empty() ? nullptr : buttons.front();
}

// ---- shown and hidden with the level ---------------------------------------------------

TEST_F(GameScreensTest, HiddenUntilTheFirstStartShowsAFreshWalletAndHidesAtEveryStop) {
  EXPECT_FALSE(HudVisible()) << "hidden while the start screen waits";
  StartLevel();
  ASSERT_TRUE(HudVisible());
  GameHudView* view = HudView();
  EXPECT_EQ(TextOf(view->currentLvlText), "1");
  EXPECT_EQ(TextOf(view->nextLvlText), "2");
  EXPECT_EQ(TextOf(view->coinsText), "0");
  EXPECT_FALSE(view->FreezEnemyButton()->activeSelf()) << "the freeze offer waits for the boss";

  // A bare stop, neither won nor failed, so hiding is tied to the stop itself and not to a popup
  // that a result opens.
  GamePlayManager::Instance()->StopLvlGame();
  EXPECT_FALSE(HudVisible());
  StartLevel();
  EXPECT_TRUE(HudVisible()) << "a hidden HUD still sees the next start";
  GamePlayManager::Instance()->LvlSuccess(1);
  EXPECT_FALSE(HudVisible()) << "a won level stops the run";
}

TEST_F(GameScreensTest, EveryStartRewritesTheLevelsFromTheWallet) {
  // Set before the start and unlike the fresh wallet's 1, so the labels can only be right if the
  // start reads the wallet: 41 now, 41 + 1 = 42 next.
  Wallet().SetCurrentLvlNo(41);
  StartLevel();
  EXPECT_EQ(TextOf(HudView()->currentLvlText), "41");
  EXPECT_EQ(TextOf(HudView()->nextLvlText), "42");
}

TEST_F(GameScreensTest, CoinsGainedDuringALevelShowTheBoostedTotalAtOnce) {
  Wallet().AddIncomeBoost(50);  // +50 % on every gain
  StartLevel();
  // With the 50 % boost 10 becomes 15, and the million below becomes 1500000, for a total of
  // 1500015. No frame is stepped before either check, so the label has to change within the
  // AddCoins call.
  Wallet().AddCoins(10);
  EXPECT_EQ(TextOf(HudView()->coinsText), "15") << "no frame needed, the boost included";
  Wallet().AddCoins(1000000);
  EXPECT_EQ(TextOf(HudView()->coinsText), "1500015") << "plain digits, not a short form";

  GamePlayManager::Instance()->StopLvlGame();
  // The label keeps the old total although the wallet now holds 7. The next start has to read the
  // wallet again, or the stale number would stay on screen.
  Wallet().SetCoins(7);
  EXPECT_EQ(TextOf(HudView()->coinsText), "1500015") << "a hidden HUD hears no coin changes";
  StartLevel();
  EXPECT_EQ(TextOf(HudView()->coinsText), "7");
}

TEST_F(GameScreensTest, TheBarIsEmptyAtTheStartAndStaysFullPastTheEnd) {
  // StartLevel is not used here because it steps 30 frames, in which the crowd would leave the
  // start line before the bar is read. The start screen is therefore closed by hand, and this
  // relies on the fixture having left it open.
  Popups()->CurrentPopUp()->ClosePopUp();
  GamePlayManager::Instance()->StartLvlGame("login_game", false, false);
  EXPECT_FLOAT_EQ(HudView()->FillProgressBar()->fillAmount(), 0.0f) << "the crowd at the start line";
  Frames(30);
  PlayerBall* ball = PlayerManager::Instance()->CurrentPlayer();
  ASSERT_NE(ball, nullptr);
  // The distances below are multiples of this length, so a zero length would make every one of
  // them the start line; hence the fatal check that follows.
  const float length = HudView()->RoadLenght();
  ASSERT_GT(length, 0.0f);
  EXPECT_FLOAT_EQ(length, RoadManager::Instance()->CurrentRoad()->RoadLenght());
  sw::UIImage* bar = HudView()->FillProgressBar();
  // The ball runs on between frames: the bar is asked at once.
  ball->SetDistanceFromStart(0.0f);
  HudView()->RefreshProgress();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
  ball->SetDistanceFromStart(length * 0.25f);
  HudView()->RefreshProgress();
  EXPECT_NEAR(bar->fillAmount(), 0.25f, 1e-4f);
  // Three road lengths would be a fill of 3, so this shows that the bar is held at 1.
  ball->SetDistanceFromStart(length * 3.0f);
  HudView()->RefreshProgress();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  // The ball measures itself every frame: put it past the end.
  const sw::Vector3 start = ball->transform()->position();
  // Two lengths ahead of where the ball stands is past the end however far it has already run.
  // Here the distance comes from the ball's own measuring, not from a value set by the test.
  ball->transform()->SetPosition(start + sw::Vector3{length * 2.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f) << "past the end, frame after frame";

  GamePlayManager::Instance()->StopLvlGame();
  // The two checks after the frame belong together: the distance must still be 0, or a bar that
  // stayed full would prove nothing, because a ball that measured itself again would be past the
  // end anyway.
  ball->SetDistanceFromStart(0.0f);  // a stopped ball keeps what it is told
  Frames(1);
  ASSERT_FLOAT_EQ(ball->DistanceFromStart(), 0.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f) << "a hidden HUD does not follow the ball";

  // The reset comes before the start so that the run begins from the start line. The bar pointer
  // taken earlier is used again afterwards, so the test also needs the HUD object to outlive a
  // level reset.
  GamePlayManager::Instance()->ResetLvl();  // a new player at the start line
  GamePlayManager::Instance()->StartLvlGame("restart", false, true);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f) << "a replay starts empty";
}

// Nothing is set by hand here: StartLevel's 30 frames and 60 more move the crowd, and the fill
// must be the distance run divided by the road length, to within two hundredths of the road.
TEST_F(GameScreensTest, TheRunningCrowdFillsTheBar) {
  StartLevel();
  Frames(60);
  const float fill = HudView()->FillProgressBar()->fillAmount();
  EXPECT_GT(fill, 0.0f);
  EXPECT_LT(fill, 1.0f);
  EXPECT_NEAR(fill, PlayerManager::Instance()->CurrentPlayer()->DistanceFromStart() / HudView()->RoadLenght(), 0.02f);
}

// ---- refresh ------------------------------------------------------------------------------

TEST_F(GameScreensTest, RefreshGivesTheLevelUpAndOpensTheLoseScreen) {
  StartLevel();
  Frames(10);
  ButtonBase* refresh = FindButton(Hud()->gameObject(), "RefreshButton");
  Tap(refresh);
  EXPECT_FALSE(HudVisible());
  EXPECT_FALSE(PlayerManager::Instance()->IsGameStarted()) << "the run stopped";
  auto* lose = dynamic_cast<LosePopUpController*>(Popups()->CurrentPopUp());
  ASSERT_NE(lose, nullptr);
  // The source is checked in the lose screen's model and in the logged request, because the retry
  // later uses it to decide whether the new run counts as a restart.
  EXPECT_EQ(lose->GetModel<LosePopUpModel>()->SourceName, "refresh_level_button");
  EXPECT_EQ(LastRequest("LosePopUp").source, "refresh_level_button");
}

// ---- the freeze offer -------------------------------------------------------------------

TEST_F(GameScreensTest, TheFreezeOfferShowsOnRequestAndARewardedAdFreezesTheBoss) {
  StartLevel();
  GameHudView* view = HudView();
  ASSERT_NE(Boss(), nullptr);
  ASSERT_FALSE(view->FreezEnemyButton()->activeSelf());
  // Raised by hand, so the test need not play the whole road to reach the boss.
  GameplayEvents::Instance()->NotifyFreezEnemyRequest();
  ASSERT_TRUE(view->FreezEnemyButton()->activeInHierarchy());
  Frames(5);
  Tap(FreezeButtonOf(view));
  Frames(5);  // the ad is watched and pays with the next timers
  EXPECT_TRUE(Boss()->targetBoss->IsFreezed());
  EXPECT_FALSE(view->FreezEnemyButton()->activeSelf()) << "one freeze per level";

  // The next level offers it again only on its own request.
  GamePlayManager::Instance()->LvlFailed("fail");
  // Reset before the next start, as in a real retry. The view taken at the top is still used
  // afterwards, so it must be the same HUD and not a rebuilt one.
  GamePlayManager::Instance()->ResetLvl();
  StartLevel();
  EXPECT_FALSE(view->FreezEnemyButton()->activeSelf());
}

TEST_F(GameScreensTest, ARewardThatComesAfterTheLevelStoppedFreezesNothing) {
  StartLevel();
  GameplayEvents::Instance()->NotifyFreezEnemyRequest();
  // Calls the handler instead of tapping, since Tap steps frames of its own and the ad would pay
  // before the level could fail.
  Hud()->OnFreezEnemyClicked();                    // the ad pays with the next timers...
  GamePlayManager::Instance()->LvlFailed("fail");  // ...after the crowd was lost
  Frames(5);
  // No reset has run, so this is still the boss of the failed level, the one a late reward would
  // have frozen.
  ASSERT_NE(Boss(), nullptr);
  EXPECT_FALSE(Boss()->targetBoss->IsFreezed());
}

// The request must be dropped, not kept for later: neither a hidden HUD remembering it nor a start
// replaying it would pass.
TEST_F(GameScreensTest, AFreezeRequestWhileHiddenIsNotShown) {
  GameplayEvents::Instance()->NotifyFreezEnemyRequest();
  StartLevel();
  EXPECT_FALSE(HudView()->FreezEnemyButton()->activeSelf());
}

class HudWithoutAds : public GameScreensTest {
 protected:
  void SetUp() override {
    // Must be set before the base SetUp, which hands the mode to the Sdk while it builds the game;
    // set afterwards it would change nothing.
    adsMode = sw::sdk::AdsMode::None;
    GameScreensTest::SetUp();
  }
};

TEST_F(HudWithoutAds, NoAdKeepsTheOfferAndSaysTheVideoIsNotReady) {
  std::vector<std::string> toasts;
  // Declared after the list it writes to, so the connection goes first at the end of the test and
  // no toast can reach a destroyed vector.
  sw::ScopedConnection toast = DummyToast::OnToastShown().Subscribe([&](std::string m) { toasts.push_back(m); });
  StartLevel();
  GameHudView* view = HudView();
  GameplayEvents::Instance()->NotifyFreezEnemyRequest();
  Frames(5);
  // Counts the reports already in the file, so that exactly one new line can be demanded after the
  // tap.
  const size_t reportsBefore = AnalyticsLines("watch_reward_ads").size();
  Tap(FreezeButtonOf(view));
  Frames(5);
  EXPECT_EQ(toasts, std::vector<std::string>{"Video not ready!"});
  const std::vector<std::string> reports = AnalyticsLines("watch_reward_ads");
  ASSERT_EQ(reports.size(), reportsBefore + 1);
  // Matches raw text of the JSON line: has_video is the string "False", not a JSON boolean, and a
  // space after the colon would already fail the search.
  EXPECT_NE(reports.back().find("\"has_video\":\"False\""), std::string::npos) << reports.back();
  EXPECT_NE(reports.back().find("\"network\":\"none\""), std::string::npos) << reports.back();
  EXPECT_FALSE(Boss()->targetBoss->IsFreezed());
  EXPECT_TRUE(view->FreezEnemyButton()->activeInHierarchy()) << "the player may try again";
}

// ---- UILvlDisplayer ------------------------------------------------------------------------

struct FormatCase {
  const char* format;
  int value;
  const char* shown;
};

// Needs no game around it, since FormatNumber is called on the class without an object.
class LvlFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LvlFormat, FillsEverySlotWithTheNumber) {
  EXPECT_EQ(UILvlDisplayer::FormatNumber(GetParam().format, GetParam().value), GetParam().shown);
}

// Each {0} is replaced, so "{0} / {0}" with 3 gives "3 / 3", and 100000 gets no digit grouping.
// Another index or an unclosed brace is left as written, so "{1} {0" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Formats, LvlFormat,
                         ::testing::Values(FormatCase{"LEVEL {0}", 7, "LEVEL 7"}, FormatCase{"{0}", 12, "12"},
                                           FormatCase{"POZIOM {0}!", 100000, "POZIOM 100000!"},
                                           FormatCase{"{0} / {0}", 3, "3 / 3"}, FormatCase{"no slot", 3, "no slot"},
                                           FormatCase{"{1} {0", 5, "{1} {0"}, FormatCase{"", 1, ""}));

TEST_F(GameScreensTest, TheLevelCaptionFollowsTheLevelAndEveryReset) {
  sw::GameObject* canvas = ui_kit::MakeCanvas("Caption", 1);
  sw::Text* text = ui_kit::Label(canvas, "", {0.5f, 0.5f}, {600, 100}, {}, 60);
  auto* caption = canvas->AddComponent<UILvlDisplayer>();
  // The label is assigned only after the component was added, so the caption has to cope without
  // one until then; the frame that follows gives it time to write its first text.
  caption->lvlText = text;
  Frames(1);
  EXPECT_EQ(caption->LvlTextFormat(), "LEVEL {0}");
  EXPECT_EQ(caption->CachedManager(), PlayerManager::Instance());
  EXPECT_EQ(text->text(), "LEVEL 1");
  // No frame is stepped from here on, so the caption must follow the wallet's change directly and
  // not by looking each frame.
  Wallet().SetCurrentLvlNo(5);
  EXPECT_EQ(text->text(), "LEVEL 5");

  canvas->SetActive(false);
  Wallet().SetCurrentLvlNo(6);
  EXPECT_EQ(text->text(), "LEVEL 5") << "a disabled caption does not listen";
  canvas->SetActive(true);
  EXPECT_EQ(text->text(), "LEVEL 6") << "and catches up when enabled";

  // A game reset puts the level back to 1 without a SetCurrentLvlNo call from the test, and the
  // caption has to hear that too.
  GameManager::Instance()->ResetGame();
  EXPECT_EQ(text->text(), "LEVEL 1");
}

// ---- layout at four window shapes ------------------------------------------------------------

struct WindowShape {
  // Size in pixels.
  int width, height;
};
// Width to height runs from 0.45 (1080x2400) through 0.56 and 0.75 to a landscape 1.78 (960x540),
// so anchoring that suits only tall windows shows up.
constexpr WindowShape kShapes[] = {{540, 960}, {1080, 2400}, {768, 1024}, {960, 540}};

// Takes the first object of that name, hidden ones included, so names have to be unique under the
// root. A missing name fails the test without stopping it, and the empty rect returned is turned
// down by Inside as well.
sw::Rect ScreenRectOf(sw::GameObject* root, const std::string& name) {
  std::vector<sw::RectTransform*> rects;
  root->GetComponentsInChildren(rects, true);
  for (sw::RectTransform* r : rects)
    if (r->gameObject()->name() == name) return r->screenRect();
  ADD_FAILURE() << "no " << name << " under " << root->name();
  return {};
}

// The comparisons are strict, so parts that merely touch do not overlap: with one ending at x = 10
// and the next starting at 10, 10 < 10 is false.
bool Overlap(const sw::Rect& a, const sw::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Touching the window's edge is allowed, but a part without width or height fails, since a
// collapsed part would otherwise fit anywhere.
bool Inside(const sw::Rect& r, float width, float height) {
  return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= width && r.yMax() <= height && r.width > 0 && r.height > 0;
}

TEST_F(GameScreensTest, HudFitsEveryWindowShapeAndLeavesTheMiddleFree) {
  StartLevel();
  // Brings the freeze button up, so it is laid out and measured along with the rest.
  GameplayEvents::Instance()->NotifyFreezEnemyRequest();
  const char* parts[] = {"CoinPill", "RefreshButton", "CurrentLevel", "Track", "NextLevel", "FreezEnemyButton"};
  for (WindowShape shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    sw::Screen::SetSize(shape.width, shape.height);
    // The frame lets the layout take up the new size before the rects are read.
    Frames(1);
    std::vector<sw::Rect> rects;
    for (const char* part : parts) rects.push_back(ScreenRectOf(Hud()->gameObject(), part));
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    // The crowd's part of what shows above a banner ad.
    const float bottom = BannerSafeArea::BannerHeightPx() + h * 0.22f;
    // At 540x960 this spans x from 108 to 432 and ends at y = 672, starting 211.2 above the
    // banner's height.
    const sw::Rect middle{w * 0.2f, bottom, w * 0.6f, h * 0.7f - bottom};
    // A tall banner could squeeze the middle to nothing, and then no part would overlap it and the
    // checks below would pass for no reason.
    ASSERT_GT(middle.height, h * 0.2f);
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_TRUE(Inside(rects[i], w, h)) << parts[i] << " leaves the window";
      EXPECT_FALSE(Overlap(rects[i], middle)) << parts[i] << " covers the crowd's part of the screen";
      // Starting at i + 1 compares each pair once, 15 pairs for the six parts, and never a part
      // with itself.
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i] << " overlaps " << parts[j];
    }
    // The shorter side sets the scale, so at 540x960 and at 960x540 alike the button must be wider
    // than 21.6 pixels.
    EXPECT_GT(ScreenRectOf(Hud()->gameObject(), "RefreshButton").width, std::min(w, h) * 0.04f) << "big enough to hit";
  }
}

// Drawn off-screen at the four shapes (SWARMWAY_SCREENSHOT_DIR=dir keeps
// game_hud_WxH.png): the refresh button's face where it was laid out, and
// the middle of the screen showing the world behind.
class HudScreenshot : public sw::test::OffscreenGlSuite<GameScreensTest> {
 protected:
  // The window size is global, so it is put back to the fixture's 540x960 before the base class
  // takes the game down. The renderer may be null and is then skipped.
  void TearDown() override {
    sw::Screen::SetSize(540, 960);
    if (sw::Renderer* r = renderer()) r->Resize(540, 960);
    GameScreensTest::TearDown();
  }
  // Adds up the differences of red, green and blue and ignores alpha, so with channels from 0 to 1
  // the result lies between 0 and 3.
  static float Distance(sw::Color a, sw::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  }
};

TEST_F(HudScreenshot, TheHudDrawsWhereItWasLaidOut) {
  StartLevel();
  GameplayEvents::Instance()->NotifyFreezEnemyRequest();
  Wallet().SetCoins(1234);
  for (WindowShape shape : kShapes) {
    const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    SCOPED_TRACE(name);
    sw::Screen::SetSize(shape.width, shape.height);
    // The screen size drives the layout and the renderer's size the picture; both must agree, or a
    // laid-out point would not land on its own pixel.
    renderer()->Resize(shape.width, shape.height);
    Frames(2);
    sw::Image img;
    ASSERT_TRUE(sw::test::RenderUi(*renderer(), *ui, shape.width, shape.height, "game_hud_" + name, img));
    ASSERT_EQ(img.width, shape.width);
    // Layout y grows upwards from the bottom while image rows count from the top: in a picture 960
    // high, y = 100 is row 960 - 1 - 100 = 859.
    auto at = [&](sw::Vector2 p) { return img.Pixel(int(p.x), img.height - 1 - int(p.y)); };
    const sw::Rect refresh = ScreenRectOf(Hud()->gameObject(), "RefreshButton");
    // Off the icon, inside the disc: the face colour (its gradient moves it a little).
    const sw::Vector2 onFace{refresh.center().x, refresh.yMin() + refresh.height * 0.12f};
    EXPECT_LT(Distance(at(onFace), sw::Color::FromHex(0x7A5CC8)), 0.45f);
    // The world behind shows through the middle as at the window's edge (the
    // sky darkens from top to bottom, so the same row is compared).
    const float row = shape.height * 0.5f;
    // Two pixels from the left edge serves as the reference for the bare world, so no HUD part may
    // be placed there at half height. The limit is much tighter than for the button's face,
    // because both samples should show the same sky.
    EXPECT_LT(Distance(at({shape.width * 0.5f, row}), at({2.0f, row})), 0.05f) << "the middle stays free";
  }
}

}  // namespace
