// The spin wheel on the real popup manager, wallet, skin manager, audio
// manager and ad gateway: free spins and ad spins, the prize of the segment
// the wheel stops on, the restart of a spin during a spin, the click and win
// sounds, the layout at four window shapes and a picture of the wheel
// mid-turn (written when SWARMWAY_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/ui/text.h"
#include "game/rewards/spin_wheel.h"
#include "game/rewards/spin_wheel_pop_up.h"
#include "game/rewards/wheel_content.h"
#include "tests/game/rewards/reward_screens_fixture.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/ui_screen.h"

namespace {

using reward_test::RewardScreensTest;

// Ties the registered template to the manager's wheelPopUp slot, so both uses must keep the same
// text.
constexpr const char* kWheelName = "SpinWheelPopUp";

// Opens the wheel popup and records each prize it reports, so a test can check how often a spin
// paid as well as what it paid.
class WheelTest : public RewardScreensTest {
 protected:
  void SetUp() override {
    RewardScreensTest::SetUp();
    sw::Templates::Register(kWheelName, [](sw::Transform* parent) {
      return content::BuildSpinWheelPopUp(parent, {kWheelName, PopUpManager::HIGH});
    });
    popups->wheelPopUp = {kWheelName};
  }
  SpinWheelPopUpController* Open() {
    // EXPECT with an early null return is used because GoogleTest's ASSERT macros work only in
    // functions returning void. The tests assert on the result themselves.
    auto* wheel = dynamic_cast<SpinWheelPopUpController*>(popups->ShowWheelPopUp());
    EXPECT_NE(wheel, nullptr);
    if (!wheel) return nullptr;
    // Subscribed before any frame runs, so no payment after opening can be missed.
    prizes = wheel->CurrentModel()->OnPrizePaid.Subscribe([this](SpinReward r, int v) {
      paid.push_back(r);
      values.push_back(v);
    });
    Frames(20);  // popped in
    return wheel;
  }
  static SpinWheelPopUpView* View(SpinWheelPopUpController* c) { return c->CurrentView(); }
  static SpinWheel* Wheel(SpinWheelPopUpController* c) { return c->CurrentView()->wheelAnimator.Get(); }
  /// Runs frames until the wheel stands again (at most 15 seconds).
  void UntilStill(SpinWheelPopUpController* c) {
    // At most 900 frames, so a wheel that never stops fails the test instead of hanging it.
    for (int i = 0; i < 15 * 60 && View(c)->IsSpinning(); ++i) Frames(1);
    // A failed ASSERT here only leaves this helper. The calling test goes on, and its later checks
    // then see a wheel still turning.
    ASSERT_FALSE(View(c)->IsSpinning()) << "the wheel came to a stop";
  }
  // The expected payment comes from the model's own amounts, since a real spin may stop on any
  // segment. A skin segment is worth no coins.
  int CoinsFor(SpinWheelPopUpController* c, SpinReward r) {
    SpinWheelPopUpModel* m = c->CurrentModel();
    switch (r) {
      case SpinReward::SMALL_MONEY:
        return m->SmallMoneyReward();
      case SpinReward::MONEY:
        return m->NormalMoneyReward();
      case SpinReward::BIG_MONEY:
        return m->BigMoneyReward();
      case SpinReward::SKIN:
        return 0;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can still
    // warn when a new reward is left out.
    return 0;
  }
  bool WinSoundPlayed() const {
    // The track is checked for null first, as there is none until something has played. Only the
    // current track is looked at, so a later one would hide the win sound.
    return audio->CurrentSoundTrack() && audio->CurrentSoundTrack()->IsTrackEqual(AudioLabel::WHEEL_WIN);
  }
  bool ClickSoundPlayed() const { return audio->CurrentSounds().count(AudioLabel::WHEEL_CLICK) == 1; }

  // Filled together with values, one entry each per payment, so equal indices belong to the same
  // prize.
  std::vector<SpinReward> paid;
  std::vector<int> values;
  // Declared after the two vectors, so it is destroyed before them and the handler cannot write to
  // vectors already gone.
  sw::ScopedConnection prizes;
};

// ---- the wheel itself -------------------------------------------------------------------

TEST(SpinWheelSegments, TheSegmentUnderThePointerFollowsTheTurnClockwise) {
  // This test has no fixture, so it clears the engine itself, here and again at the end, to leave
  // no objects behind for other tests.
  sw::Engine::Get().Reset();
  auto* wheel = sw::GameObject::Create("Wheel")->AddComponent<SpinWheel>();
  // Four segments are 90 degrees each, and segment 0 reaches 45 degrees to either side of the
  // pointer. That is why 44 still gives 0 while 46 gives 3.
  wheel->segments = {SpinReward::SKIN, SpinReward::SMALL_MONEY, SpinReward::MONEY, SpinReward::BIG_MONEY};
  EXPECT_EQ(wheel->SegmentAt(0), 0) << "segment 0 is centred under the pointer at rest";
  EXPECT_EQ(wheel->SegmentAt(44), 0);
  EXPECT_EQ(wheel->SegmentAt(46), 3) << "turning clockwise brings the last segment next";
  EXPECT_EQ(wheel->SegmentAt(90), 3);
  EXPECT_EQ(wheel->SegmentAt(180), 2);
  // Whole turns drop out: 1350 degrees is 270 after three turns, which is three segments on, and
  // counting back from 0 that is segment 1.
  EXPECT_EQ(wheel->SegmentAt(270 + 360 * 3), 1);
  sw::Engine::Get().Reset();
}

TEST_F(WheelTest, EveryBoundaryPassingThePointerReportsTheArrivingSegmentAndClicks) {
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  SpinWheel* wheel = Wheel(c);
  const size_t n = wheel->segments.size();
  // With at least four segments, 2.4 of them are at most 216 degrees. The turn stays under a full
  // circle, so the angle comparison below is unambiguous.
  ASSERT_GE(n, 4u);
  // Nearly two and a half segments in one step: two boundaries crossed.
  wheel->SetPlaybackSpeed(1.0f);
  // Advance takes seconds, so the wanted angle is divided by the wheel's rate at speed 1.
  // Boundaries lie at 0.5, 1.5 and 2.5 segments; a turn of 2.4 crosses the first two and ends on
  // segment n - 2.
  wheel->Advance(wheel->SegmentDegrees() * 2.4f / wheel->degreesPerSecond);
  wheel->SetPlaybackSpeed(0.0f);
  EXPECT_EQ(wheel->SegmentUnderPointer(), static_cast<int>(n - 2));
  EXPECT_EQ(c->CurrentModel()->CurrentReward(), wheel->segments[n - 2]);
  EXPECT_TRUE(ClickSoundPlayed());
  // The disc on screen turned with it (clockwise: a negative z angle).
  const float z = wheel->wheelRect->transform()->localEulerAngles().z;
  // The angle is read back in the range 0 to 360, so a clockwise turn of 108 degrees appears as
  // 252 and 360 - 252 restores it. The fmod maps a full 360 to 0.
  const float turned = std::fmod(360.0f - z, 360.0f);
  EXPECT_NEAR(turned, wheel->SegmentDegrees() * 2.4f, 0.1f);
}

// ---- spins and prizes -------------------------------------------------------------------

TEST_F(WheelTest, AFreeSpinIsUsedAtOnceThePanelsSwitchAndThePrizeComesWhenTheWheelStops) {
  // Given before Open, so the popup comes up with its free-spin panel.
  Wallet().SetFreeSpins(1);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  SpinWheelPopUpView* view = View(c);
  EXPECT_TRUE(view->freeSpinButtons->activeSelf());
  EXPECT_FALSE(view->adSpinButtons->activeSelf());

  Tap(c->freeSpinButton.Get());
  // The free spin is taken at the tap, not when the wheel stops.
  EXPECT_EQ(Wallet().FreeSpins(), 0);
  EXPECT_FALSE(view->freeSpinButtons->activeSelf()) << "the ad buttons replace the free spin at once";
  EXPECT_TRUE(view->adSpinButtons->activeSelf());
  EXPECT_TRUE(view->IsSpinning());
  Seconds(0.5f);
  EXPECT_EQ(Wallet().Coins(), 0) << "nothing is paid while the wheel turns";
  EXPECT_TRUE(paid.empty());
  EXPECT_FALSE(view->closeButtonRoot->activeSelf()) << "no closing away a prize still to come";

  UntilStill(c);
  SpinWheel* wheel = Wheel(c);
  // The stop is not fixed in advance, so the test reads the segment from the wheel and holds the
  // model, the report and the wallet to it.
  const SpinReward landed = wheel->segments[static_cast<size_t>(wheel->SegmentUnderPointer())];
  EXPECT_EQ(c->CurrentModel()->CurrentReward(), landed) << "the prize is the segment under the pointer";
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0], landed);
  EXPECT_EQ(Wallet().Coins(), CoinsFor(c, landed));
  EXPECT_FLOAT_EQ(wheel->PlaybackSpeed(), 0.0f);
  EXPECT_TRUE(ClickSoundPlayed()) << "segments clicked past the pointer";
  EXPECT_TRUE(WinSoundPlayed());
  EXPECT_TRUE(view->closeButtonRoot->activeSelf());
  EXPECT_EQ(popups->CurrentPopUp(), c) << "the popup stays open after a spin";
}

// One coin prize: the segment's reward, the income bonus in percent, and the coins that must reach
// the wallet.
struct PrizeCase {
  const char* name;
  SpinReward reward;
  int incomeBoost;
  int coins;
};

class WheelPrizeTest : public WheelTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(WheelPrizeTest, CoinSegmentsPayTheirAmountWithTheIncomeBonus) {
  const PrizeCase& p = GetParam();
  if (p.incomeBoost) Wallet().AddIncomeBoost(p.incomeBoost);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  // Sets the prize and ends the spin by hand, so the amount is tested without turning the wheel or
  // depending on where it stops.
  c->CurrentModel()->SetCurrentReward(p.reward);
  c->CurrentModel()->HandlerOnSpinFinished();
  EXPECT_EQ(Wallet().Coins(), p.coins);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], p.coins);
  EXPECT_TRUE(WinSoundPlayed());
  EXPECT_TRUE(Wallet().UnlockedSkinsIds().empty());
}

// The bonus is added on top of the base amount: 250 with 20 percent is 300, and 500 with 15
// percent is 575.
INSTANTIATE_TEST_SUITE_P(Cases, WheelPrizeTest,
                         ::testing::Values(PrizeCase{"Small", SpinReward::SMALL_MONEY, 0, 100},
                                           PrizeCase{"Normal", SpinReward::MONEY, 0, 250},
                                           PrizeCase{"NormalAtIncome20", SpinReward::MONEY, 20, 300},
                                           PrizeCase{"BigAtIncome15", SpinReward::BIG_MONEY, 15, 575}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, ASkinSegmentGivesASkinNotOwnedAndNeverADefaultOne) {
  // Owning 21 and 23 leaves 22 as the one skin that can be given, so the result is certain however
  // the skin is picked.
  Wallet().AddUnlockedSkin(21);
  Wallet().AddUnlockedSkin(23);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  c->CurrentModel()->SetCurrentReward(SpinReward::SKIN);
  c->CurrentModel()->HandlerOnSpinFinished();
  EXPECT_EQ(Wallet().UnlockedSkinsIds(), (std::vector<int>{21, 23, 22})) << "the only skin left";
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_TRUE(WinSoundPlayed());
}

TEST_F(WheelTest, ASkinSegmentWithEverySkinOwnedPaysNothingButStillPlaysTheWinSound) {
  for (int id : {21, 22, 23}) Wallet().AddUnlockedSkin(id);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  c->CurrentModel()->SetCurrentReward(SpinReward::SKIN);
  c->CurrentModel()->HandlerOnSpinFinished();
  EXPECT_EQ(Wallet().UnlockedSkinsIds(), (std::vector<int>{21, 22, 23}));
  EXPECT_EQ(Wallet().Coins(), 0);
  // The prize is still reported once, with the value 0, so listeners hear of the end of the spin
  // even when nothing is given.
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], 0);
  EXPECT_TRUE(WinSoundPlayed());
}

TEST_F(WheelTest, ASpinDuringASpinStartsOverAtFullSpeedAndOnlyTheSecondPays) {
  // Two, because each SpinFree takes one, including the call that interrupts the first spin.
  Wallet().SetFreeSpins(2);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  SpinWheelPopUpView* view = View(c);
  c->SpinFree();
  Seconds(2.5f);  // well into the slow-down
  ASSERT_TRUE(view->IsSpinning());
  EXPECT_LT(Wheel(c)->PlaybackSpeed(), view->spinSpeed);
  c->SpinFree();
  EXPECT_EQ(Wallet().FreeSpins(), 0) << "the first spin's free spin is not given back";
  // Checked before another frame runs, so the call itself must have restored the speed.
  EXPECT_FLOAT_EQ(Wheel(c)->PlaybackSpeed(), view->spinSpeed) << "back to full speed";
  UntilStill(c);
  EXPECT_EQ(paid.size(), 1u) << "the stopped spin never pays";
  // Gives a leftover first spin time to end and pay, which would raise the count to two.
  Seconds(1.0f);
  EXPECT_EQ(paid.size(), 1u);
}

TEST_F(WheelTest, AWheelHiddenMidSpinTurnsAgainWhenShownAndStillPays) {
  Wallet().SetFreeSpins(1);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  c->SpinFree();
  Seconds(0.5f);
  // Hides the whole popup, not just the wheel. The spin must survive this, because its free spin
  // is already gone from the wallet.
  c->gameObject()->SetActive(false);  // another popup took the screen
  Frames(5);
  EXPECT_TRUE(paid.empty());
  c->gameObject()->SetActive(true);
  // True as soon as the popup is active again, before any frame has run.
  EXPECT_TRUE(View(c)->IsSpinning());
  UntilStill(c);
  EXPECT_EQ(paid.size(), 1u) << "the spin the player used up is paid";
  EXPECT_EQ(Wallet().FreeSpins(), 0);
}

TEST_F(WheelTest, WithTheDefaultRangesTheWheelRunsAQuarterSecondAtFullSpeedThenSlowsOverOneSecond) {
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  SpinWheelPopUpView* view = View(c);
  // Equal ends pin both random times: nothing on top of the fixed quarter second at full speed,
  // then exactly one second of slowing down.
  view->spinTimeSMinMax = {0, 0};
  view->spinStopTimeSMinMax = {1, 1};
  // Starts the turn on the model, with no free spin or ad involved.
  c->CurrentModel()->Spin();
  Frames(12);  // 0.2 s
  EXPECT_FLOAT_EQ(Wheel(c)->PlaybackSpeed(), view->spinSpeed);
  // Now 45 frames, or 0.75 s: 0.25 s at full speed and 0.5 s into the slow-down, so half the speed
  // is left. The 6 percent margin covers a few frames of offset.
  Frames(3 + 30);  // past 0.25 s, then half the slow-down
  EXPECT_NEAR(Wheel(c)->PlaybackSpeed(), view->spinSpeed * 0.5f, view->spinSpeed * 0.06f);
  EXPECT_TRUE(paid.empty());
  // 77 frames are about 1.28 s, just past the 1.25 s at which the wheel must stand.
  Frames(32);  // 1.3 s in all
  EXPECT_FALSE(view->IsSpinning());
  EXPECT_FLOAT_EQ(Wheel(c)->PlaybackSpeed(), 0.0f);
  EXPECT_EQ(paid.size(), 1u);
  EXPECT_FLOAT_EQ(view->LastStopTimeS(), 1.0f);
}

// ---- ads ----------------------------------------------------------------------------------

TEST_F(WheelTest, WithoutAnAdTheSpinButtonShowsTheToastReportsAndDoesNotSpin) {
  ads->rewardedReady = false;
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(View(c)->adSpinButtons->activeSelf());
  // Taken just before the tap, so only the report caused by the tap is counted.
  const int reportsBefore = analytics->Count("watch_reward_ads");
  Tap(c->adSpinButton.Get());
  EXPECT_EQ(toasts, (std::vector<std::string>{"Video not ready!"}));
  EXPECT_EQ(analytics->Count("watch_reward_ads"), reportsBefore + 1);
  EXPECT_EQ(ads->rewardedShows, 0);
  EXPECT_FALSE(View(c)->IsSpinning());
  EXPECT_TRUE(paid.empty());
}

TEST_F(WheelTest, AnAdSpinTurnsOnlyOnTheRewardAndStillUsesAFreeSpinHeld) {
  ads->rewardedReady = true;
  // Opened before the free spin is added, so the popup starts on the ad panel while the wallet
  // then holds a spin.
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  Wallet().SetFreeSpins(1);  // the panels may lag; the spin still takes the free spin
  c->SpinForAD();
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_FALSE(View(c)->IsSpinning()) << "no spin before the reward";
  // Delivers the ad's reward, which is what starts the wheel. Showing the ad alone does not.
  Reward();
  EXPECT_TRUE(View(c)->IsSpinning());
  EXPECT_EQ(Wallet().FreeSpins(), 0);
  UntilStill(c);
  EXPECT_EQ(paid.size(), 1u);
  EXPECT_TRUE(toasts.empty());
}

// ---- layout and picture ----------------------------------------------------------------------

using Shape = sw::test::WindowShape;
using sw::test::Overlap;
using sw::test::RectOf;
constexpr const auto& kShapes = sw::test::kWindowShapes;

class WheelLayoutTest : public WheelTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(WheelLayoutTest, TheCardWheelAndButtonsStayOnScreenWithoutOverlapping) {
  const Shape& shape = GetParam();
  // Set before Open, so the popup is laid out for this window from the beginning.
  sw::Screen::SetSize(shape.width, shape.height);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  Frames(2);
  sw::GameObject* root = c->gameObject();
  const sw::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  const sw::Rect card = RectOf(root, "Content/Card/Face");
  const sw::Rect wheel = RectOf(root, "Content/Card/Wheel");
  // The wallet holds no free spins here, so this is the panel on show.
  const sw::Rect buttons = RectOf(root, "Content/Card/AdSpinButtons");
  const sw::Rect title = RectOf(root, "Content/Card/Ribbon");
  const sw::Rect close = RectOf(root, "Content/Card/CloseRoot/Close");
  for (const sw::Rect& r : {card, wheel, buttons, title, close}) {
    // An empty rectangle could pass the screen bounds below without being visible, so the width is
    // checked first.
    EXPECT_GT(r.width, 0.0f);
    EXPECT_GE(r.xMin(), screen.xMin() - 0.5f);
    EXPECT_GE(r.yMin(), screen.yMin() - 0.5f);
    EXPECT_LE(r.xMax(), screen.xMax() + 0.5f);
    EXPECT_LE(r.yMax(), screen.yMax() + 0.5f);
  }
  EXPECT_FALSE(Overlap(wheel, buttons)) << "the spin button sits below the wheel";
  EXPECT_FALSE(Overlap(title, wheel)) << "the title sits above the wheel";
  EXPECT_FALSE(Overlap(close, wheel));
  // Measured against the shorter side: in a window of 1000 by 600 the wheel must be wider than
  // 240.
  EXPECT_GT(wheel.width, 0.4f * std::min(shape.width, shape.height)) << "a wheel big enough to watch";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WheelLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps Open and the other wheel helpers and adds the renderer.
class WheelPictureTest : public sw::test::OffscreenGlSuite<WheelTest> {};

TEST_F(WheelPictureTest, TheWheelMidTurnShowsColouredSegmentsUnderAPointer) {
  Wallet().SetFreeSpins(1);
  SpinWheelPopUpController* c = Open();
  ASSERT_NE(c, nullptr);
  c->SpinFree();
  Seconds(1.0f);  // mid-turn
  ASSERT_TRUE(View(c)->IsSpinning());
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    sw::Screen::SetSize(shape.width, shape.height);
    renderer()->Resize(shape.width, shape.height);
    // Lays the popup out for the new size, and also turns the wheel by one more frame, so each
    // shape is drawn at a slightly different angle.
    Frames(1);
    sw::Image img;
    ASSERT_TRUE(
        sw::test::RenderUi(*renderer(), *ui, shape.width, shape.height, std::string("wheel_") + shape.name, img));
    // Around the disc, at mid radius, the segments differ in colour.
    const sw::Rect disc = RectOf(c->gameObject(), "Content/Card/Wheel/Disc");
    const sw::Vector2 centre = disc.center();
    // 0.3 of the width is 60 percent of the disc's radius.
    const float r = disc.width * 0.3f;
    std::vector<sw::Color> seen;
    // Sixteen points, 22.5 degrees apart, so the check does not depend on where the wheel happens
    // to be.
    for (int i = 0; i < 16; ++i) {
      const float a = i * 3.14159265f * 2.0f / 16.0f;
      const int x = static_cast<int>(centre.x + r * std::cos(a));
      // Flipped because screen y grows upwards while image rows count down from the top.
      const int y = img.height - 1 - static_cast<int>(centre.y + r * std::sin(a));
      seen.push_back(img.Pixel(x, y));
    }
    int distinct = 0;
    // A sample counts as new only if it differs from each earlier one by at least 0.15, summed
    // over red, green and blue. A shift of 0.04 in each channel adds up to 0.12 and is taken as
    // the same colour, so slight shading adds nothing.
    for (size_t i = 0; i < seen.size(); ++i) {
      bool isNew = true;
      for (size_t j = 0; j < i; ++j)
        if (std::fabs(seen[i].r - seen[j].r) + std::fabs(seen[i].g - seen[j].g) + std::fabs(seen[i].b - seen[j].b) <
            0.15f)
          isNew = false;
      distinct += isNew;
    }
    EXPECT_GE(distinct, 3) << "coloured wedges, not one flat disc";
  }
}

}  // namespace
