// The special-skin popup on the real popup manager, wallet, skin manager and
// ad gateway: the fill and the percentage as levels are won, continue while
// incomplete, claim for an ad or decline when complete (both settle the
// skin and restart the counter), the plain button's delay, no ad, the last
// skin settled, the layout at four window shapes and a picture (written
// when SWARMWAY_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/levelflow/game_play_manager.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/skin_unlock_popup.h"
#include "game/rewards/wheel_content.h"
#include "tests/game/rewards/reward_screens_fixture.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/ui_screen.h"

namespace {

using reward_test::RewardScreensTest;

// Registers the template and fills the popup manager's skinPopUp slot, so both uses must keep the
// same text for the manager to find the builder.
constexpr const char* kSkinName = "SpecialSkinProgressPopUp";
constexpr const char* kWinName = "TestWinPopUp";

// A win screen with no content of its own. The tests only ask whether it is open or current, and
// close it again.
class TestWinPopUp : public PopUpController, public IWinUIPopUp {};

// Works on two special skins from the catalogue: the first (id 501) needs three won levels, the
// second (id 502) can be claimed after one. Tests drive the popup through Open, then read the
// view, the wallet and the win screen.
class SpecialSkinTest : public RewardScreensTest {
 protected:
  // The base SetUp must run first, because the popup manager whose slots are filled below belongs
  // to the base fixture.
  void SetUp() override {
    RewardScreensTest::SetUp();
    sw::Templates::Register(kSkinName, [](sw::Transform* parent) {
      return content::BuildSpecialSkinPopUp(parent, {kSkinName, PopUpManager::NORMAL});
    });
    sw::Templates::Register(kWinName, [](sw::Transform* parent) {
      sw::GameObject* root = sw::GameObject::Create(kWinName, parent);
      root->AddComponent<sw::Canvas>();
      root->AddComponent<TestWinPopUp>()->prority = PopUpManager::NORMAL;
      return root;
    });
    popups->skinPopUp = {kSkinName};
    popups->winUIPopUp = {kWinName};
  }
  /// `wins` levels won towards the next special skin, then the popup, its fill run.
  SpecialSkinProgressController* Open(int wins, float runS = 2.0f) {
    // Adds to the count already in the wallet, so a second Open builds on what the first popup
    // left. After a settled skin the count is 0, and Open(1) gives 1. The count is written before
    // the popup is shown, so that it opens on the new value.
    Wallet().SetPassedLvlsForSkin(Wallet().PassedLvlForSkinUnlock() + wins);
    // The cast gives null if the manager shows nothing or another kind of popup. EXPECT_NE does
    // not stop the test, so each caller asserts on the returned pointer before using it.
    auto* c = dynamic_cast<SpecialSkinProgressController*>(popups->ShowSpecialSkinProgressPopUp());
    EXPECT_NE(c, nullptr);
    // The default two seconds outlast the 1.5 s fill. Tests that watch the fill rise pass 0 and
    // step the frames themselves.
    if (c) Seconds(runS);
    return c;
  }
  static SpecialSkinProgressView* View(SpecialSkinProgressController* c) { return c->CurrentView(); }
  static std::string Text(SpecialSkinProgressController* c) { return View(c)->progressText->text(); }
  static float Fill(SpecialSkinProgressController* c) { return View(c)->coloredSkinImg->fillAmount(); }
  // Null while no win screen is open, which the tests use to prove that a popup has not moved on
  // yet.
  TestWinPopUp* Win() const { return popups->GetPopUpController<TestWinPopUp>(); }
  // Lists the ids of the crowd's skins, which differ from the ids of the special skins: settling
  // special skin 501 is what decides whether crowd skin 91 appears here.
  std::vector<int> AvailableIds() {
    std::vector<int> ids;
    for (const UnitSkinDefinition* s : units->GetAvailableSkins(Wallet())) ids.push_back(s->ID());
    return ids;
  }
};

TEST_F(SpecialSkinTest, AfterTheFirstOfThreeWinsItFillsToAThirdAndOffersToContinue) {
  // No run time, so that the state before the fill ends can be checked first.
  SpecialSkinProgressController* c = Open(1, 0.0f);
  ASSERT_NE(c, nullptr);
  Frames(2);
  EXPECT_LT(Fill(c), 0.34f);
  EXPECT_FALSE(View(c)->nextButtonsSection->activeSelf()) << "no buttons while the colour rises";
  EXPECT_FALSE(View(c)->claimButtonsSection->activeSelf());
  Seconds(2.0f);
  EXPECT_EQ(Text(c), "Progress 33%");
  EXPECT_FLOAT_EQ(Fill(c), 1.0f / 3.0f);
  EXPECT_TRUE(View(c)->nextButtonsSection->activeSelf());
  EXPECT_FALSE(View(c)->claimButtonsSection->activeSelf());
  EXPECT_EQ(View(c)->shadowSkinImg->sprite, catalogue.specialSkinsCollection[0].shadowSkinSprite);
  EXPECT_EQ(View(c)->coloredSkinImg->sprite, catalogue.specialSkinsCollection[0].coloredSkinSprite);

  // A weak handle taken while the popup is alive. The popup is destroyed in the frames after the
  // tap, so from then on only this handle may be asked about it, not the raw pointer c.
  sw::Ref<SpecialSkinProgressController> ref(c);
  Tap(c->continueButton.Get());
  ASSERT_NE(Win(), nullptr) << "continue leads to the win screen";
  EXPECT_EQ(popups->CurrentPopUp(), Win());
  Frames(30);
  EXPECT_FALSE(ref) << "the special-skin popup went";
  // The count stays at 1, so the next won level carries on from a third rather than from zero.
  EXPECT_EQ(Wallet().PassedLvlForSkinUnlock(), 1) << "continuing settles nothing";
  EXPECT_TRUE(Wallet().SpecialSkinsData().empty());
}

TEST_F(SpecialSkinTest, TheFillRisesStepByStepToItsTarget) {
  SpecialSkinProgressController* c = Open(2, 0.0f);
  ASSERT_NE(c, nullptr);
  std::vector<float> fills;
  // At 60 frames a second, 100 frames are about 1.67 s, just past the 1.5 s fill. Entry 40 is
  // taken after 41 frames, about 0.68 s, so it must lie strictly between the start and the target.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    fills.push_back(Fill(c));
  }
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "never falls back";
  EXPECT_GT(fills[40], 0.2f);
  EXPECT_LT(fills[40], 0.6f) << "still rising part way through";
  EXPECT_FLOAT_EQ(fills.back(), 2.0f / 3.0f);
  // Two thirds is 66.67 percent and is shown as 66: the figure is cut down to a whole number, not
  // rounded to 67.
  EXPECT_EQ(Text(c), "Progress 66%");
}

TEST_F(SpecialSkinTest, AtTheThirdWinItIsFullAndOffersClaimAndLaterNoThanks) {
  // Open has already run 2 s. The fill ends at 1.5 s and the plain button is due 8 s later, at 9.5
  // s. The checks below therefore fall at 2 s, 9 s (still hidden) and 10 s (shown).
  SpecialSkinProgressController* c = Open(3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Text(c), "Progress 100%");
  EXPECT_FLOAT_EQ(Fill(c), 1.0f);
  EXPECT_TRUE(View(c)->claimButtonsSection->activeSelf());
  EXPECT_FALSE(View(c)->nextButtonsSection->activeSelf());
  EXPECT_FALSE(View(c)->normalButton->activeSelf()) << "the plain button waits";
  Seconds(7.0f);  // 1.5 s of fill, then 7 of the 8 s wait
  EXPECT_FALSE(View(c)->normalButton->activeSelf());
  Seconds(1.0f);
  EXPECT_TRUE(View(c)->normalButton->activeSelf());
  // Once the plain button is out, the popup names it as its main button.
  EXPECT_EQ(c->MainButton(), c->declineButton.Get());
}

TEST_F(SpecialSkinTest, MoreWinsThanNeededStillShowAFullSkinToClaim) {
  // Five wins for a skin that needs three. The shown progress stops at 100 percent, while the
  // wallet keeps the full 5 until the skin is settled.
  SpecialSkinProgressController* c = Open(5);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Text(c), "Progress 100%");
  EXPECT_TRUE(c->CurrentModel()->CanClaimSkin());
  EXPECT_EQ(Wallet().PassedLvlForSkinUnlock(), 5);
}

TEST_F(SpecialSkinTest, ASkinThatNeedsNoLevelsIsCompleteAtOnce) {
  // Zero levels needed with zero won would be 0 / 0 as a plain ratio, and the model must answer
  // 1.0 instead. The catalogue is changed before Open, so the popup is built on the new value.
  catalogue.specialSkinsCollection[0].lvlsToUnlock = 0;
  SpecialSkinProgressController* c = Open(0);
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->CurrentModel()->GetNextSkinProgress(), 1.0f);
  EXPECT_EQ(Text(c), "Progress 100%");
  EXPECT_TRUE(View(c)->claimButtonsSection->activeSelf());
}

TEST_F(SpecialSkinTest, ClaimingForAnAdAddsTheSkinToTheCrowdAndRestartsTheCounter) {
  ads->rewardedReady = true;
  SpecialSkinProgressController* c = Open(3);
  ASSERT_NE(c, nullptr);
  // Calls the claim directly instead of tapping. It only starts the ad: the skin, the counter and
  // the win screen all wait for Reward() below.
  c->ClaimSkin();
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_TRUE(Wallet().SpecialSkinsData().empty()) << "nothing before the reward";
  EXPECT_EQ(Win(), nullptr);
  Reward();
  // Each record holds the special skin's id and whether it was claimed; a declined skin is
  // recorded too, with false.
  EXPECT_EQ(Wallet().SpecialSkinsData(), (std::vector<SpecialSkinData>{{501, true}}));
  EXPECT_EQ(Wallet().PassedLvlForSkinUnlock(), 0);
  const std::vector<int> ids = AvailableIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), 91), ids.end()) << "the skin joins the crowd's choices";
  EXPECT_NE(Win(), nullptr);
  // The model already points at the second catalogue entry, because the first one now has a record
  // in the wallet.
  EXPECT_EQ(c->CurrentModel()->GetNextSkinData(), &catalogue.specialSkinsCollection[1]);
}

TEST_F(SpecialSkinTest, DecliningRestartsTheCounterAndTheSkinNeverComesBack) {
  SpecialSkinProgressController* c = Open(3);
  ASSERT_NE(c, nullptr);
  // With the 2 s from Open this makes 10.5 s, past the 9.5 s at which the decline button appears.
  // Tapped earlier, the button would still be hidden.
  Seconds(8.5f);
  Tap(c->declineButton.Get());
  // The false record is what settles a declined skin: it is not offered again, and crowd skin 91
  // stays out of the choices.
  EXPECT_EQ(Wallet().SpecialSkinsData(), (std::vector<SpecialSkinData>{{501, false}}));
  EXPECT_EQ(Wallet().PassedLvlForSkinUnlock(), 0);
  const std::vector<int> ids = AvailableIds();
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 91), ids.end());
  EXPECT_NE(Win(), nullptr);
  Frames(30);
  // The next won level shows the next skin, from zero.
  auto* next = dynamic_cast<SpecialSkinProgressController*>(popups->ShowSpecialSkinProgressPopUp());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->CurrentModel()->GetNextSkinData(), &catalogue.specialSkinsCollection[1]);
}

TEST_F(SpecialSkinTest, WithoutAnAdClaimingShowsTheToastReportsAndTheOfferStays) {
  ads->rewardedReady = false;
  SpecialSkinProgressController* c = Open(3);
  ASSERT_NE(c, nullptr);
  // Compared as a difference, so reports made before the tap do not matter.
  const int reportsBefore = analytics->Count("watch_reward_ads");
  Tap(c->claimButton.Get());
  EXPECT_EQ(toasts, (std::vector<std::string>{"Video not ready!"}));
  EXPECT_EQ(analytics->Count("watch_reward_ads"), reportsBefore + 1);
  EXPECT_TRUE(Wallet().SpecialSkinsData().empty());
  // The three wins are kept, so the full skin can still be claimed when an ad is ready.
  EXPECT_EQ(Wallet().PassedLvlForSkinUnlock(), 3);
  EXPECT_EQ(popups->CurrentPopUp(), c) << "the popup stays with the claim offer";
  EXPECT_TRUE(View(c)->claimButtonsSection->activeSelf());
}

TEST_F(SpecialSkinTest, OnceTheLastSkinIsSettledNoneIsLeftToOffer) {
  EXPECT_TRUE(units->IsAnySpecialSkinToUnlock(Wallet()));
  SpecialSkinProgressController* c = Open(3);
  ASSERT_NE(c, nullptr);
  // Declines directly, without the 8 s wait for the button.
  c->LoseSkin();
  Frames(30);
  EXPECT_TRUE(units->IsAnySpecialSkinToUnlock(Wallet())) << "one more to go";
  popups->GetPopUpController<TestWinPopUp>()->ClosePopUp();
  ads->rewardedReady = true;
  // The decline put the counter back to 0, so this is one win in all, and it is enough for the
  // second skin.
  SpecialSkinProgressController* last = Open(1);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->CurrentModel()->CanClaimSkin());
  last->ClaimSkin();
  Reward();
  EXPECT_EQ(Wallet().SpecialSkinsData(), (std::vector<SpecialSkinData>{{501, false}, {502, true}}));
  EXPECT_FALSE(units->IsAnySpecialSkinToUnlock(Wallet())) << "the level flow now goes straight to the win screen";
}

TEST_F(SpecialSkinTest, AWonLevelOpensThisPopupWhileASkinIsLeftAndTheWinScreenAfterTheLast) {
  auto* flow = sw::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
  // The level flow itself picks the screen here, unlike the other tests, which ask the popup
  // manager for the special-skin popup.
  flow->LvlSuccess(1);
  auto* first = popups->GetPopUpController<SpecialSkinProgressController>();
  ASSERT_NE(first, nullptr) << "a special skin is still to be offered";
  EXPECT_EQ(Win(), nullptr);
  Frames(1);
  first->LoseSkin();
  Frames(30);
  popups->GetPopUpController<TestWinPopUp>()->ClosePopUp();
  Frames(30);
  // Settles the second skin straight in the wallet, without its popup, so that the next won level
  // finds none left.
  for (const int id : {502}) Wallet().AddUnlockedSpecialSkin(SpecialSkinData(id, true));
  flow->LvlSuccess(1);
  EXPECT_EQ(popups->GetPopUpController<SpecialSkinProgressController>(), nullptr) << "every special skin is settled";
  EXPECT_NE(Win(), nullptr);
}

// ---- layout and picture ----------------------------------------------------------------------

using Shape = sw::test::WindowShape;
using sw::test::Overlap;
using sw::test::RectOf;
constexpr const auto& kShapes = sw::test::kWindowShapes;

class SpecialSkinLayoutTest : public SpecialSkinTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(SpecialSkinLayoutTest, FigurePercentageAndButtonsStayOnScreenWithoutOverlapping) {
  const Shape& shape = GetParam();
  // The window size is set before the popup opens, so the popup is built and laid out for this
  // shape from the start.
  sw::Screen::SetSize(shape.width, shape.height);
  SpecialSkinProgressController* c = Open(3, 9.0f);
  ASSERT_NE(c, nullptr);
  sw::GameObject* root = c->gameObject();
  const sw::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  const sw::Rect figure = RectOf(root, "Content/Card/Figure");
  const sw::Rect text = View(c)->progressText->GetComponent<sw::RectTransform>()->screenRect();
  const sw::Rect claim = RectOf(root, "Content/Card/ClaimButtons");
  const sw::Rect title = RectOf(root, "Content/Card/Ribbon");
  // Half a pixel of slack on each side allows for rounding in the layout.
  for (const sw::Rect& r : {figure, text, claim, title}) {
    EXPECT_GE(r.xMin(), screen.xMin() - 0.5f);
    EXPECT_GE(r.yMin(), screen.yMin() - 0.5f);
    EXPECT_LE(r.xMax(), screen.xMax() + 0.5f);
    EXPECT_LE(r.yMax(), screen.yMax() + 0.5f);
  }
  EXPECT_FALSE(Overlap(text, claim));
  EXPECT_FALSE(Overlap(figure, claim));
  EXPECT_FALSE(Overlap(text, figure));
}

// The lambda turns each shape's name into part of the test's name. GoogleTest needs these names to
// be unique and made of letters, digits and underscores, so a new shape must keep to that.
INSTANTIATE_TEST_SUITE_P(Shapes, SpecialSkinLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Wraps the fixture above, so Open and View work as before, with a renderer added.
class SpecialSkinPictureTest : public sw::test::OffscreenGlSuite<SpecialSkinTest> {};

TEST_F(SpecialSkinPictureTest, TheSilhouetteIsColouredBelowTheFillAndDarkAbove) {
  SpecialSkinProgressController* c = Open(2, 3.0f);  // two thirds
  ASSERT_NE(c, nullptr);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    // Screen and renderer must take the same size, and one frame must run afterwards so the open
    // popup is laid out again before it is drawn.
    sw::Screen::SetSize(shape.width, shape.height);
    renderer()->Resize(shape.width, shape.height);
    Frames(1);
    sw::Image img;
    ASSERT_TRUE(sw::test::RenderUi(*renderer(), *ui, shape.width, shape.height,
                                   std::string("special_skin_") + shape.name, img));
    // Along the figure's middle column: the silhouette's dark tone above the
    // fill line (the hair, at the top of the head), the skin's colours below
    // it (the green body).
    const sw::Rect fig = View(c)->coloredSkinImg->GetComponent<sw::RectTransform>()->screenRect();
    // Samples the middle column at height t, where 0 is the figure's bottom and 1 its top. Screen
    // y grows upwards but image rows count from the top, hence the flip: in an image 1000 high, y
    // = 300 is row 699.
    auto at = [&](float t) {
      return img.Pixel(static_cast<int>(fig.center().x),
                       img.height - 1 - static_cast<int>(fig.yMin() + fig.height * t));
    };
    // Both start at the far end of their range (a colour sum reaches at most 3, green minus red at
    // least -1), so real samples take over.
    float darkest = 3.0f, greenest = -1.0f;
    // The fill line is at t = 0.667. This band lies above it and the next one below. Taking the
    // extreme of each band lets a few pixels of another colour pass.
    for (float t = 0.72f; t < 0.85f; t += 0.01f) darkest = std::min(darkest, at(t).r + at(t).g + at(t).b);
    for (float t = 0.40f; t < 0.55f; t += 0.01f) greenest = std::max(greenest, at(t).g - at(t).r);
    EXPECT_LT(darkest, 0.9f) << "dark above the fill";
    EXPECT_GT(greenest, 0.2f) << "coloured below it";
  }
}

}  // namespace
