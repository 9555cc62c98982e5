// The win screen on the real popup manager, player manager and ad gateway
// (with the ad SDK played by the test): the reward and its boost, what an
// ad pays and when, the plain button's delay, leaving for the next level in
// order, the slider that moves by itself, and the layout at four window
// shapes (with pictures when SWARMWAY_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/matrix.h"
#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/routines/routine.h"
#include "engine/sdk/ad_screen.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/localization/language_manager.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/rewards/game_leaderboard_manager.h"
#include "game/rewards/leaderboard_displayer.h"
#include "game/rewards/rewards_content.h"
#include "game/screens/boost_slider.h"
#include "game/screens/win_boost_pop_up_controller.h"
#include "game/screens/win_boost_pop_up_model.h"
#include "game/screens/win_boost_pop_up_view.h"
#include "game/screens/win_screen_content.h"
#include "game/services/toast_strategy.h"
#include "game/ui/banner_safe_area.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_buttons.h"
#include "tests/support/fake_sdks.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/temp_folder.h"

namespace {

// The two outside services the win screen meets are played by the test: the
// ad mediation SDK (the test says whether a rewarded ad is ready and raises
// its reward) and analytics (it keeps the events). The rest stay local.
using fakes::FakeAnalytics;
using fakes::FakeMediation;

// The win template is registered under this name, and winUIPopUp refers to it in SetUp. The start
// screen and player names below are paired up in the same way.
constexpr const char* kWinName = "WinUIPopUp";
constexpr const char* kStartName = "TestStartPopUp";
constexpr const char* kPlayerName = "TestPlayer";

// The player template's lambda reads this when a player is spawned, not when the template is
// registered. It outlives a single test, so Win sets it before every spawn.
int gCrowd = 0;  // the crowd of the next player the test template makes

/// The start screen's role, recording how it was shown.
class TestStartPopUp : public PopUpController, public IStartUIPopUp {
 public:
  // Each Init adds one entry to both lists, so their size tells how often this popup was shown and
  // back() is the latest show. Tests compare the whole source list to catch a start screen
  // requested twice.
  void Init(const std::string& sourceName, bool wasRestart) override {
    sources.push_back(sourceName);
    restarts.push_back(wasRestart);
  }
  std::vector<std::string> sources;
  std::vector<bool> restarts;
};

class WinScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from an empty engine, so no object left by an earlier test can answer to an
    // Instance() or a search.
    sw::Engine::Get().Reset();
    sw::Screen::SetSize(540, 960);
    sw::Routines::Install();
    sw::Tweens::Install();
    ui = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input);

    sw::Paths::SetDataDir(data.path());  // what the local services write goes here
    sw::sdk::Sdk::Reset();
    auto mediation = std::make_unique<FakeMediation>();
    mediation->initialized = true;
    ads = mediation.get();
    sw::sdk::Sdk::Install(std::move(mediation));
    auto analyticsService = std::make_unique<FakeAnalytics>();
    // The remote config fetch is made to fail, so no test here depends on a fetched value.
    analyticsService->config.fetchSucceeds = false;
    analytics = analyticsService.get();
    sw::sdk::Sdk::Install(std::move(analyticsService));

    content::RegisterRewardsContent();
    sw::Templates::Register(kWinName, [](sw::Transform* parent) {
      return content::BuildWinScreen(parent, {kWinName, PopUpManager::NORMAL});
    });
    sw::Templates::Register(kStartName, [](sw::Transform* parent) {
      sw::GameObject* root = sw::GameObject::Create(kStartName, parent);
      root->AddComponent<sw::Canvas>();
      root->AddComponent<TestStartPopUp>()->prority = PopUpManager::NORMAL;
      return root;
    });
    sw::Templates::Register(kPlayerName, [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create(kPlayerName, parent);
      // Sets the crowd directly on a bare PlayerBall. The win screen takes its count of survivors
      // from it, so no level has to be played.
      go->AddComponent<PlayerBall>()->ballsAmmount = gCrowd;
      return go;
    });

    popups = sw::GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
    // The manager finds its popups through these two templates. Both must be set before Win opens
    // a screen, because leaving the win screen asks for the start screen at once.
    popups->winUIPopUp = {kWinName};
    popups->startUIPopUp = {kStartName};
    flow = sw::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
    players = sw::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    players->playerTemplate = {kPlayerName};
    board.records = {{1000, "Ana"}, {900, "Bo"}, {800, "Cy"}};
    auto* leaderboards = sw::GameObject::Create("GameLeaderboardManager")->AddComponent<GameLeaderboardManager>();
    // The manager gets the address of the fixture's own board. A test may therefore rewrite
    // board.records after SetUp and before it opens the screen, as the layout test does with its
    // forty rows.
    leaderboards->SetData(&board);
    orlo = sw::GameObject::Create("OrloStuffManager")->AddComponent<OrloStuffManager>();
    Frames(1);  // the gateway starts its services
    // Comes after the frame in which the gateway starts its services, so that it can hear that the
    // SDK is ready.
    ads->OnSdkInitializedEvent.Raise(sw::sdk::SdkConfiguration{"PL", true});
    // The toast event is reached through a static function and so isn't tied to this test's
    // objects. TearDown must disconnect it, or the lambda would be left pointing at a dead
    // fixture.
    toast = DummyToast::OnToastShown().Subscribe([this](const std::string& message) { toasts.push_back(message); });
  }
  // Listeners and input are cut first because they point into the fixture. The engine then
  // destroys its objects while the SDK fakes, the templates and the UI system still exist, and
  // those are released after it.
  void TearDown() override {
    toast.Disconnect();
    sw::Input::SetSource(nullptr);
    sw::Engine::Get().Reset();
    sw::Templates::Clear();
    sw::sdk::Sdk::Reset();
    sw::Paths::SetDataDir({});
    ui.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      sw::Input::Sample();
      sw::Engine::Get().Tick(1.0 / 60.0);
    }
  }
  // The added half rounds to the nearest frame, since a product such as 7.8 × 60 may land just
  // below 468 in floating point and would otherwise lose a frame. 8.5 seconds give 510 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  /// A won level with `crowd` members left: the player, then the win screen.
  WinBoostPopUpController* Win(int crowd) {
    // Must be set before SpawnPlayer, whose template copies it into the new player. The win screen
    // opens last because it needs that player's crowd.
    gCrowd = crowd;
    {
      sw::ScopedLogCapture quiet;  // no road here to stand the player on
      players->SpawnPlayer();
    }
    // Returned without running a frame, so a test can still see the screen as it is before its
    // first update, with the slider at its starting multiplier.
    auto* win = dynamic_cast<WinBoostPopUpController*>(popups->ShowWinUIPopUp(1));
    EXPECT_NE(win, nullptr);
    return win;
  }
  static WinBoostPopUpModel* Model(WinBoostPopUpController* win) { return win->GetModel<WinBoostPopUpModel>(); }
  static WinBoostPopUpView* View(WinBoostPopUpController* win) { return win->GetView<WinBoostPopUpView>(); }
  int Coins() { return players->Wallet().Coins(); }
  // Plays the moment when the ad SDK grants the reward. It is kept apart from the press so that a
  // test can move the slider, check the wallet or do nothing in between. The unit id is the
  // gateway's own, so the event belongs to the ad it asked for.
  void Reward() {
    ads->Rewarded.OnAdReceivedRewardEvent.Raise(orlo->adRewardedUnitId, sw::sdk::Reward{"coins", 1},
                                                sw::sdk::AdInfo{"LocalNet Green", 0.004, orlo->adRewardedUnitId, ""});
  }
  // Null until the start screen has been requested, so it also serves to check that the win screen
  // has not been left yet.
  TestStartPopUp* Start() const { return popups->GetPopUpController<TestStartPopUp>(); }

  /// Presses and releases the pointer over a button, as a finger would.
  void Tap(ButtonBase* button) {
    ASSERT_NE(button, nullptr);
    sw::Vector2 corners[4];
    button->GetComponent<sw::RectTransform>()->GetWorldCorners(corners);
    sw::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    input.MoveTo(centre);
    // A tap takes four frames in all: one to hover, two held down and one for the release. The
    // slider sweeps during that time, so a test that cares about the multiplier switches the sweep
    // off before it taps.
    Frames(1);
    input.Press(centre);
    Frames(2);
    input.Release();
    Frames(1);
  }

  sw::ScriptedInput input;
  std::unique_ptr<sw::UiSystem> ui;
  sw::test::TempFolder data;
  FakeMediation* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  PopUpManager* popups = nullptr;
  GamePlayManager* flow = nullptr;
  PlayerManager* players = nullptr;
  OrloStuffManager* orlo = nullptr;
  // The leaderboard manager keeps a pointer to this, so it must live until the engine has been
  // reset.
  LeaderboardDatabase board;
  std::vector<std::string> toasts;
  sw::ScopedConnection toast;
};

// ---- rewards ------------------------------------------------------------------------

struct RewardCase {
  const char* name;
  int crowd;
  float rewardMultiplier;
  int sliderMultiplier;
  // Crowd times reward multiplier, with any fraction cut off.
  int base;
  int boosted;
};

class WinRewardTest : public WinScreenTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(WinRewardTest, BaseIsTheCrowdTimesTheMultiplierTruncatedAndTheBoostTimesTheSlider) {
  const RewardCase& c = GetParam();
  WinBoostPopUpController* win = Win(c.crowd);
  ASSERT_NE(win, nullptr);
  WinBoostPopUpModel* model = Model(win);
  // Set before SetMultiplier on purpose. That call raises its event even for an unchanged value,
  // and the event redraws the amount; the other way round, the text would still show the
  // template's reward.
  model->rewardMultiplier = c.rewardMultiplier;
  View(win)->Slider()->SetMultiplier(c.sliderMultiplier);
  EXPECT_EQ(model->PlayerZombiesAlive, c.crowd);
  EXPECT_EQ(model->GetBaseReward(), c.base);
  // The boost multiplies the base after it was truncated: 3 × 1.5 = 4.5 becomes 4, and 4 × 2 = 8,
  // where multiplying first would give 9.
  EXPECT_EQ(model->GetBoostedReward(), c.boosted);
  EXPECT_EQ(View(win)->CoinsAmmountText()->text(), std::to_string(c.boosted)) << "the screen shows the boosted reward";
}

// A crowd of zero must give a reward of zero even at x4. The two rows with 37 share the base 74
// and differ in the slider alone, giving 148 and 296.
INSTANTIATE_TEST_SUITE_P(Cases, WinRewardTest,
                         ::testing::Values(RewardCase{"NoCrowd", 0, 2.0f, 4, 0, 0},
                                           RewardCase{"FractionTruncated", 3, 1.5f, 2, 4, 8},
                                           RewardCase{"Crowd37AtX2", 37, 2.0f, 2, 74, 148},
                                           RewardCase{"Crowd37AtX4", 37, 2.0f, 4, 74, 296}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PayCase {
  const char* name;
  int crowd;
  float rewardMultiplier;
  bool boosted;
  int paid;
};

class WinPayTest : public WinScreenTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(WinPayTest, EachButtonPaysItsRewardIntoTheWalletAndLeaves) {
  const PayCase& c = GetParam();
  ads->rewardedReady = true;
  WinBoostPopUpController* win = Win(c.crowd);
  ASSERT_NE(win, nullptr);
  Model(win)->rewardMultiplier = c.rewardMultiplier;
  sw::Ref<WinBoostPopUpController> ref(win);
  if (c.boosted) {
    // No frame has run since the screen opened, so the needle still stands in its first zone and
    // the press counts as x2. That is where the 148 = 37 × 2 × 2 of the boosted case comes from.
    win->OnBoostButtonClick();
    EXPECT_EQ(ads->rewardedShows, 1);
    EXPECT_EQ(Coins(), 0) << "nothing is paid before the ad rewards";
    Reward();
  } else {
    win->OnNormalButtonClick();
  }
  EXPECT_EQ(Coins(), c.paid);
  // The start screen is there within the same call, without a frame. The win screen itself needs
  // the frames below to close, and its Ref turns false when it is gone.
  ASSERT_NE(Start(), nullptr);
  Frames(30);
  EXPECT_FALSE(ref) << "the win screen went";
}

INSTANTIATE_TEST_SUITE_P(Cases, WinPayTest,
                         ::testing::Values(PayCase{"NoCrowdPlain", 0, 2.0f, false, 0},
                                           PayCase{"NoCrowdBoosted", 0, 2.0f, true, 0},
                                           PayCase{"FractionPlain", 3, 1.5f, false, 4},
                                           PayCase{"Crowd37Plain", 37, 2.0f, false, 74},
                                           PayCase{"Crowd37BoostedAtX2", 37, 2.0f, true, 148}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinScreenTest, TheWalletsIncomeBoostIsAddedToTheReward) {
  // The income boost is a percentage that the wallet adds when it is credited. The screen's own
  // reward stays 74, and 15 % of it is 11.1, of which 11 counts, so 85 coins arrive.
  players->Wallet().AddIncomeBoost(15);
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  win->OnNormalButtonClick();
  EXPECT_EQ(Coins(), 74 + 11);  // 74 + floor(74 × 15 %)
}

// ---- the ad ---------------------------------------------------------------------------

TEST_F(WinScreenTest, TheAdPaysTheRewardOfThePressNotOfTheSliderWhenItRewards) {
  ads->rewardedReady = true;
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  BoostSlider* slider = View(win)->Slider();
  slider->SetMultiplier(2);
  win->OnBoostButtonClick();
  slider->SetMultiplier(4);  // the needle moves on while the ad plays
  // The label goes on following the needle while the ad plays, so it reads 37 × 2 × 4 = 296. The
  // payment was fixed at the press, at 37 × 2 × 2 = 148.
  EXPECT_EQ(View(win)->CoinsAmmountText()->text(), "296");
  Reward();
  EXPECT_EQ(Coins(), 148);
  Reward();  // a stray second reward for the same press
  EXPECT_EQ(Coins(), 148) << "one ad pays once";
  ASSERT_NE(Start(), nullptr);
  // Exactly one entry: the stray second reward neither pays nor requests another start screen.
  EXPECT_EQ(Start()->sources, std::vector<std::string>{"next_level"});
}

TEST_F(WinScreenTest, AnAdClosedBeforeItsRewardPaysNothingAndBothButtonsStillWork) {
  ads->rewardedReady = true;
  WinBoostPopUpController* win = Win(10);
  ASSERT_NE(win, nullptr);
  View(win)->Slider()->SetMultiplier(3);
  // Leaving out Reward() is the closed ad here. The press has put 10 × 2 × 3 = 60 coins in
  // prospect, and none of them may reach the wallet.
  win->OnBoostButtonClick();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(popups->CurrentPopUp(), win) << "the screen stays";
  // Pressed again: the second ad's reward pays the multiplier of its own press.
  View(win)->Slider()->SetMultiplier(4);
  win->OnBoostButtonClick();
  Reward();
  // 10 × 2 × 4 from the second press. If the first press were still waiting, its 60 coins would be
  // paid instead or on top.
  EXPECT_EQ(Coins(), 80);
}

struct NoAdCase {
  const char* name;
  bool thenBoost;  // the ad is there on the second try; else the plain button
  int paid;
};

class WinNoAdTest : public WinScreenTest, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(WinNoAdTest, NoAdSaysSoReportsItAndTheScreenStaysWithBothButtonsWorking) {
  const NoAdCase& c = GetParam();
  ads->rewardedReady = false;
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  Frames(30);
  // Held still because the plain case lets more than eight seconds go by. The multiplier is set by
  // hand on the next line and no sweep may overwrite it.
  View(win)->Slider()->GetComponent<BoostSliderSweep>()->SetEnabled(false);
  View(win)->Slider()->SetMultiplier(2);
  // The checks below compare the complete list of values, so events sent while starting up must
  // not be in it.
  analytics->events.clear();
  win->OnBoostButtonClick();
  EXPECT_EQ(toasts, std::vector<std::string>{"Video not ready!"});
  EXPECT_EQ(analytics->Values("watch_reward_ads", "has_video"), std::vector<std::string>{"False"});
  EXPECT_EQ(analytics->Values("watch_reward_ads", "network"), std::vector<std::string>{"none"});
  EXPECT_EQ(ads->rewardedShows, 0);
  EXPECT_EQ(Coins(), 0) << "nothing paid";
  EXPECT_EQ(popups->CurrentPopUp(), win) << "the screen stays";
  // Without an ad the press must not leave the level: no start screen has been requested, and the
  // win screen is still the current popup.
  EXPECT_EQ(Start(), nullptr);

  if (c.thenBoost) {
    // The second press asks for readiness again and gets an ad, so it pays the full 37 × 2 × 2 =
    // 148. The failed press must not have locked the button.
    ads->rewardedReady = true;
    win->OnBoostButtonClick();
    Reward();
  } else {
    // Longer than the plain button's eight-second delay, so the button is visible and can be
    // reached by a real tap.
    Seconds(8.5f);
    Tap(content::WinScreenNormalButton(*win));
  }
  EXPECT_EQ(Coins(), c.paid);
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(Start()->sources, std::vector<std::string>{"next_level"});
}

INSTANTIATE_TEST_SUITE_P(Cases, WinNoAdTest,
                         ::testing::Values(NoAdCase{"ThenTheAd", true, 148}, NoAdCase{"ThenPlain", false, 74}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the plain button's delay --------------------------------------------------------

TEST_F(WinScreenTest, ThePlainButtonIsHiddenForItsDelayFromTheFirstVisibleFrame) {
  WinBoostPopUpController* win = Win(5);
  ASSERT_NE(win, nullptr);
  sw::GameObject* plain = View(win)->NormalButton();
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(View(win)->DelayNormalButtonS(), 8.0f);
  // Checked before any frame runs. If the button were hidden only in the first update, it could
  // flash up for one frame.
  EXPECT_FALSE(plain->activeInHierarchy()) << "not even for the first frame";
  Frames(1);
  EXPECT_FALSE(plain->activeInHierarchy());
  // Together with the frame above, 469 frames or about 7.82 seconds have passed, just short of the
  // delay. The 24 frames further down bring it to 493, about 8.22 seconds, so the button must
  // appear between the two checks.
  Seconds(7.8f);
  EXPECT_FALSE(plain->activeInHierarchy()) << "still within the delay";
  ButtonBase* boost = content::WinScreenBoostButton(*win);
  ASSERT_NE(boost, nullptr);
  EXPECT_TRUE(boost->isActiveAndEnabled()) << "the ad button is there all along";
  Seconds(0.4f);
  EXPECT_TRUE(plain->activeInHierarchy()) << "shown after the delay";
  ButtonBase* button = content::WinScreenNormalButton(*win);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isActiveAndEnabled());
}

// ---- leaving --------------------------------------------------------------------------

TEST_F(WinScreenTest, LeavingPaysThenLoadsTheNextLevelThenRequestsTheStartScreenThenCloses) {
  // Both ways of leaving run in one test, on the same managers. The second pass starts with the 74
  // coins of the first, which is why payments are measured from a balance read beforehand.
  for (bool boosted : {false, true}) {
    SCOPED_TRACE(boosted ? "boosted" : "plain");
    ads->rewardedReady = true;
    WinBoostPopUpController* win = Win(37);
    ASSERT_NE(win, nullptr);
    // Declared before the connections that write to it, so it outlives them: each pass drops its
    // connections before the list goes.
    std::vector<std::string> trace;
    // The three listeners append to one list, so comparing it checks the order of the steps as
    // well as that each happened once.
    sw::ScopedConnection coins = players->Wallet().OnCoinsChange.Subscribe(
        [&](int balance) { trace.push_back("coins " + std::to_string(balance)); });
    sw::ScopedConnection next = flow->OnLvlUpdate.Subscribe([&] {
      trace.push_back("next level");
      EXPECT_EQ(popups->GetPopUpController<TestStartPopUp>(), nullptr) << "no start screen yet";
    });
    sw::ScopedConnection closed = win->OnPopUpClose.Subscribe([&] {
      // Read at the moment of closing. The newest request must already be the start screen, so the
      // game isn't left without a popup between the two.
      const PopUpRequest& last = popups->Requests().back();
      trace.push_back("closed after " + last.popUp + "(" + last.source + ")");
    });
    int closings = 0;
    // Counts on the manager's side too, and only this win screen, because other popups may close
    // through the same event.
    sw::ScopedConnection managerClosed = popups->OnPopUpClosed.Subscribe([&](PopUpController* c) {
      if (c == win) ++closings;
    });
    const int before = Coins();
    if (boosted) {
      win->OnBoostButtonClick();
      Reward();
    } else {
      win->OnNormalButtonClick();
    }
    // 37 × 2 = 74 for the plain button, and twice that for the boost, as the needle hasn't moved
    // from its x2 zone before the press.
    const int paid = boosted ? 148 : 74;
    EXPECT_EQ(trace, (std::vector<std::string>{"coins " + std::to_string(before + paid), "next level",
                                               "closed after StartUIPopUp(next_level)"}));
    EXPECT_EQ(closings, 1) << "closed once";
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(popups->CurrentPopUp(), Start());
    EXPECT_FALSE(Start()->restarts.back());
    Frames(30);
    // Clears the start screen away before the second pass. The listener for the next level expects
    // to find none, and one left over from the first pass would break that check.
    Start()->ClosePopUp();
    Frames(5);
  }
}

TEST_F(WinScreenTest, TheButtonsWorkThroughThePointer) {
  ads->rewardedReady = true;
  WinBoostPopUpController* win = Win(20);
  ASSERT_NE(win, nullptr);
  Frames(30);  // let it pop in
  // No frame runs between setting the multiplier and switching the sweep off, so the needle can't
  // replace the value in between.
  View(win)->Slider()->SetMultiplier(3);
  BoostSliderSweep* sweep = View(win)->Slider()->GetComponent<BoostSliderSweep>();
  ASSERT_NE(sweep, nullptr);
  sweep->SetEnabled(false);  // hold the needle where the test put it
  Tap(content::WinScreenBoostButton(*win));
  EXPECT_EQ(ads->rewardedShows, 1);
  Reward();
  // 20 × 2 × 3, which also shows that the multiplier held through the four frames of the tap.
  EXPECT_EQ(Coins(), 120);
  EXPECT_NE(Start(), nullptr);
}

// ---- leaderboard ------------------------------------------------------------------------

TEST_F(WinScreenTest, TheLeaderboardRanksTheTotalScore) {
  players->Wallet().AddLvlData({-1, 5, 250, 500});
  // The total score is the sum of the last numbers, 500 + 350 = 850. It falls between the 900 and
  // the 800 on the fixture's board, so the player must come third.
  players->Wallet().AddLvlData({-1, 3, 150, 350});  // 850 in all
  WinBoostPopUpController* win = Win(5);
  ASSERT_NE(win, nullptr);
  // This local name hides the fixture's board, which holds the records; here it is the component
  // that shows them.
  LeaderboardDisplayer* board = View(win)->Leaderboard();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->SpawnedRows.size(), 3u);
  ASSERT_TRUE(board->SpawnedPlayerRow);
  EXPECT_EQ(board->SpawnedPlayerRow->Record().No, 3);
  EXPECT_EQ(board->SpawnedPlayerRow->Record().Score, 850);
  EXPECT_EQ(board->SpawnedRows[0]->Record().Score, 1000);
  EXPECT_EQ(board->SpawnedRows[1]->Record().Score, 900);
}

// ---- the slider ------------------------------------------------------------------------

TEST_F(WinScreenTest, TheNeedleSweepsBackAndForthAndTheAmountAndCaptionFollowIt) {
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  WinBoostPopUpView* view = View(win);
  BoostSlider* slider = view->Slider();
  ButtonBase* boost = content::WinScreenBoostButton(*win);
  ASSERT_NE(boost, nullptr);
  // Takes the first text under the button, which has to stay the caption for the check inside the
  // loop to hold.
  sw::Text* caption = boost->gameObject()->GetComponentInChildren<sw::Text>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(slider->CurrentMultiplier(), 2);
  EXPECT_EQ(view->CoinsAmmountText()->text(), "148");
  std::vector<int> seen{slider->CurrentMultiplier()};
  // 180 frames are three seconds at 60 a second, long enough for the needle to cross, return and
  // set out again.
  for (int frame = 0; frame < 60 * 3; ++frame) {
    Frames(1);
    const int m = slider->CurrentMultiplier();
    // Only changes are kept, so the time spent in a zone doesn't matter. At either end the needle
    // turns inside an x2 zone and leaves a single 2, which is why nine entries cover a full trip
    // there and back.
    if (m != seen.back()) seen.push_back(m);
    // Checked in every frame, so the amount and the caption can't lag even one frame behind the
    // needle. 74 is the base reward of a crowd of 37. ASSERT ends the test at the first mismatch
    // instead of repeating it for each frame.
    ASSERT_EQ(view->CoinsAmmountText()->text(), std::to_string(74 * m)) << "frame " << frame;
    ASSERT_EQ(caption->text(), "CLAIM x" + std::to_string(m)) << "frame " << frame;
  }
  // Right across, back across and on again: 2 3 4 3 2 | 3 4 3 2 | 3 ...
  ASSERT_GE(seen.size(), 9u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 9), (std::vector<int>{2, 3, 4, 3, 2, 3, 4, 3, 2}));
}

struct ZoneCase {
  float position;
  int zone;
};

TEST_F(WinScreenTest, TheZoneUnderTheNeedleGivesTheMultiplier) {
  WinBoostPopUpController* win = Win(1);
  ASSERT_NE(win, nullptr);
  BoostSliderSweep* sweep = View(win)->Slider()->GetComponent<BoostSliderSweep>();
  ASSERT_NE(sweep, nullptr);
  // The needle is placed by hand below, so the sweep is switched off to leave it alone.
  sweep->SetEnabled(false);
  const std::vector<int> multipliers{2, 3, 4, 3, 2};
  // Stops the test if the zones were changed, since the case table and the index into multipliers
  // below rely on these five.
  ASSERT_EQ(sweep->multipliers, multipliers);
  // Five equal zones are 0.2 wide: 0.19 is still zone 0, 0.21 is zone 1 and 0.79 is zone 3.
  // Position 1.0 would give index 5 and must be held at 4, and positions outside the range go to
  // the nearest end.
  for (ZoneCase c : {ZoneCase{0.0f, 0}, ZoneCase{0.19f, 0}, ZoneCase{0.21f, 1}, ZoneCase{0.5f, 2}, ZoneCase{0.79f, 3},
                     ZoneCase{0.99f, 4}, ZoneCase{1.0f, 4}, ZoneCase{-3.0f, 0}, ZoneCase{7.0f, 4}}) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(sweep->ZoneAt(c.position), c.zone);
    sweep->SetNeedlePosition(c.position);
    EXPECT_EQ(View(win)->Slider()->CurrentMultiplier(), multipliers[c.zone]);
  }
}

TEST_F(WinScreenTest, SetMultiplierRaisesTheNewValueEveryTime) {
  WinBoostPopUpController* win = Win(1);
  ASSERT_NE(win, nullptr);
  BoostSlider* slider = View(win)->Slider();
  std::vector<int> raised;
  // Subscribed after the screen is open, so a value raised while it was being built isn't counted.
  sw::ScopedConnection c = slider->OnMultiplierChanged.Subscribe([&](int v) { raised.push_back(v); });
  slider->SetMultiplier(5);
  slider->SetMultiplier(5);
  // The event comes even when the value stays the same. The reward tests depend on it, as they use
  // SetMultiplier to have the amount redrawn.
  EXPECT_EQ(raised, (std::vector<int>{5, 5}));
  EXPECT_EQ(slider->CurrentMultiplier(), 5);
  // The default belongs to the slider's setup and isn't touched by setting the current value.
  EXPECT_EQ(slider->DefaultMultiplier(), 2);
}

// ---- texts --------------------------------------------------------------------------------

TEST_F(WinScreenTest, TheTextsFollowTheLanguage) {
  sw::test::TempFolder prefsFolder;
  // LanguageManager keeps a pointer to this local object until the last line of the test hands it
  // null. The file is in a temporary folder, so a language chosen here doesn't reach other tests.
  sw::Preferences prefs(prefsFolder / "preferences.json");
  LanguageManager::UsePreferences(&prefs);
  // Set before the LanguageManager component is created, so the screen comes up in German without
  // a switch.
  LanguageManager::SetLaunchLanguage(Language::DE);
  auto* language = sw::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  Frames(1);
  View(win)->Slider()->GetComponent<BoostSliderSweep>()->SetEnabled(false);
  View(win)->Slider()->SetMultiplier(2);
  sw::Transform* column = win->transform()->Find("Content/Fit/RewardColumn");
  ASSERT_NE(column, nullptr);
  auto textUnder = [&](const char* path) {
    sw::Transform* t = column->Find(path);
    // The true includes inactive objects. The plain button is still hidden by its delay at this
    // point, and its caption couldn't be found otherwise.
    sw::Text* text = t ? t->gameObject()->GetComponentInChildren<sw::Text>(true) : nullptr;
    return text ? text->text() : std::string("<none>");
  };
  EXPECT_EQ(textUnder("Ribbon"), "LEVEL GESCHAFFT!");
  // The multiplier stands before the verb in German and after it in Polish, so it has to be placed
  // by the translated text and can't simply be appended.
  EXPECT_EQ(textUnder("BoostButton/ClaimButton"), "x2 EINSAMMELN");
  EXPECT_EQ(textUnder("NormalButton/NoThanks"), "NEIN, DANKE");
  language->SetLanguage(Language::PL);
  Frames(1);
  EXPECT_EQ(textUnder("Ribbon"), "POZIOM UKOŃCZONY!");
  EXPECT_EQ(textUnder("BoostButton/ClaimButton"), "ODBIERZ x2");
  // The launch language is static and would carry over into later tests, so it is taken back here
  // together with the preferences.
  LanguageManager::SetLaunchLanguage(std::nullopt);
  LanguageManager::UsePreferences(nullptr);
}

// ---- layout -------------------------------------------------------------------------------

struct Shape {
  const char* name;
  int width, height;
  bool landscape;
  // Defaults to false so that the plain shapes can leave it out.
  bool banner = false;  // a banner ad across the bottom
};

const Shape kShapes[] = {{"Phone540x960", 540, 960, false},
                         {"TallPhone1080x2400", 1080, 2400, false},
                         {"Tablet768x1024", 768, 1024, false},
                         {"Landscape960x540", 960, 540, true}};
const Shape kBannerShapes[] = {{"Phone540x960WithBanner", 540, 960, false, true},
                               {"Landscape960x540WithBanner", 960, 540, true, true}};

sw::Rect RectOf(sw::GameObject* root, const char* path) {
  sw::Transform* t = root->transform()->Find(path);
  EXPECT_NE(t, nullptr) << path;
  if (!t) return {};
  auto* rect = t->gameObject()->GetComponent<sw::RectTransform>();
  // A missing object or one without a RectTransform gives an empty rect, which the layout test
  // then reports through its check for a width above zero.
  return rect ? rect->screenRect() : sw::Rect{};
}

bool Overlap(const sw::Rect& a, const sw::Rect& b) {
  // The comparisons are strict, so parts that merely touch don't overlap: with ranges 0 to 10 and
  // 10 to 20, 10 < 10 is false.
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class WinLayoutTest : public WinScreenTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(WinLayoutTest, EverythingIsOnScreenAndNothingOverlaps) {
  const Shape& shape = GetParam();
  // Set before the screen is opened, so it is built for this shape from the start. The picture
  // test covers the other way, resizing a screen that is already open.
  sw::Screen::SetSize(shape.width, shape.height);
  // A full board: eleven rows around the player.
  board.records.clear();
  // Scores run from 10000 down to 2200 in steps of 200. The ten results added below give the
  // player 5000, well inside that range, so there are rows to show both above and below.
  for (int i = 0; i < 40; ++i) board.records.push_back({10000 - 200 * i, "Player" + std::to_string(i)});
  for (int i = 0; i < 10; ++i) players->Wallet().AddLvlData({-1, 5, 250, 500});
  // Stays 0 without a banner, so the lower limit in the loop below is then simply the edge of the
  // screen.
  float bannerTop = 0;
  if (shape.banner) {
    sw::sdk::BannerView* banner = sw::sdk::BannerView::Create("banner");
    banner->SetVisible(true);
    bannerTop = BannerSafeArea::BannerHeightPx();
    ASSERT_GT(bannerTop, 0.0f);
  }
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  Seconds(8.5f);  // popped in, the plain button shown
  sw::GameObject* root = win->gameObject();
  ASSERT_TRUE(View(win)->NormalButton()->activeInHierarchy());
  const std::string column = "Content/Fit/RewardColumn/";
  struct Part {
    const char* name;
    sw::Rect rect;
  };
  const std::vector<Part> parts{
      {"ribbon", RectOf(root, (column + "Ribbon").c_str())},
      {"card", RectOf(root, (column + "Card").c_str())},
      {"boost", RectOf(root, (column + content::kWinBoostButtonName + "/ClaimButton").c_str())},
      {"plain", RectOf(root, (column + content::kWinNormalButtonName + "/NoThanks").c_str())},
      {"board", RectOf(root, "Content/Fit/BoardColumn/LeaderboardPanel")},
  };
  const sw::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    EXPECT_GT(p.rect.width, 0.0f);
    EXPECT_GE(p.rect.xMin(), screen.xMin());
    // Rects count y upwards from the bottom, where the banner lies, so every part must begin above
    // the banner's top edge.
    EXPECT_GE(p.rect.yMin(), screen.yMin() + bannerTop) << "clear of the banner";
    EXPECT_LE(p.rect.xMax(), screen.xMax());
    EXPECT_LE(p.rect.yMax(), screen.yMax());
  }
  // Starting j after i checks each pair once. Five parts make ten pairs, of which the ribbon and
  // card are left out.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (i == 0 && j == 1) continue;  // the ribbon is pinned over the card's top edge on purpose
      EXPECT_FALSE(Overlap(parts[i].rect, parts[j].rect)) << parts[i].name << " and " << parts[j].name;
    }
  const sw::Rect card = parts[1].rect, plain = parts[3].rect, boardRect = parts[4].rect;
  // The same parts are arranged in two ways: side by side in landscape, stacked in portrait. Since
  // y grows upwards, "below" means that the board's top edge is lower than the plain button's
  // bottom edge.
  if (shape.landscape)
    EXPECT_GT(boardRect.xMin(), card.xMax()) << "the leaderboard stands beside the reward";
  else
    EXPECT_LT(boardRect.yMax(), plain.yMin()) << "the leaderboard is below the buttons";

  // Every row of the board inside its panel; the big number stays big.
  LeaderboardDisplayer* board = View(win)->Leaderboard();
  // Fewer rows would mean that the board had not filled up and the check for rows leaving the
  // panel would prove little.
  ASSERT_EQ(board->SpawnedRows.size(), 11u);
  for (const auto& row : board->SpawnedRows) {
    const sw::Rect r = row->GetComponent<sw::RectTransform>()->screenRect();
    EXPECT_GE(r.yMin(), boardRect.yMin());
    EXPECT_LE(r.yMax(), boardRect.yMax());
  }
  sw::Text* amount = View(win)->CoinsAmmountText();
  const float amountPixels = amount->GetComponent<sw::RectTransform>()->screenRect().height;
  // Measured against the shorter side, so it holds for both orientations: at 540 by 960 the number
  // must be more than 32.4 pixels high, at 1080 by 2400 more than 64.8.
  EXPECT_GT(amountPixels, 0.06f * std::min(shape.width, shape.height)) << "the reward reads at a glance";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WinLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });
// Runs the same test with a banner in place; the separate prefix keeps these cases apart from the
// plain shapes in the results.
INSTANTIATE_TEST_SUITE_P(Banner, WinLayoutTest, ::testing::ValuesIn(kBannerShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pictures ----------------------------------------------------------------------------

class WinPictureTest : public sw::test::OffscreenGlSuite<WinScreenTest> {};

TEST_F(WinPictureTest, TheScreenDrawsItsCardButtonsAndBoardAtEveryShape) {
  players->Wallet().AddLvlData({-1, 9, 450, 850});
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  sw::Ref<WinBoostPopUpController> ref(win);
  Seconds(8.5f);
  std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
  // The banner shapes have to come last. A banner created for the first of them stays for the rest
  // of the test and would cover the plain shapes if they followed.
  shapes.insert(shapes.end(), std::begin(kBannerShapes), std::end(kBannerShapes));
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    if (shape.banner && !sw::FindObjectOfType<sw::sdk::BannerView>())
      sw::sdk::BannerView::Create("banner")->SetVisible(true);
    sw::Screen::SetSize(shape.width, shape.height);
    renderer()->Resize(shape.width, shape.height);
    // The screen was built at another size, so it needs a frame to lay itself out anew before it
    // is collected for drawing.
    Frames(1);
    sw::DrawList list;
    list.camera.view = sw::Matrix4x4::identity();
    list.camera.projection = sw::Matrix4x4::Perspective(60, static_cast<float>(shape.width) / shape.height, 0.3f, 100);
    list.camera.clearColor = sw::Color::FromHex(0x58C8FF);
    // Only the UI goes into the list. What lies behind the screen in the picture is the
    // sky-coloured clear.
    ui->Collect(list.ui);
    renderer()->Render(list);
    sw::Image img;
    ASSERT_TRUE(renderer()->ReadPixels(img));
    ASSERT_EQ(img.width, shape.width);
    // Pictures are written only when the variable is set; the colour checks below run either way.
    if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(sw::WritePng(std::string(dir) + "/win_screen_" + shape.name + ".png", img, &error)) << error;
    }
    // The card's cream and the ad button's green where the layout put them.
    auto colourAt = [&](sw::GameObject* go, sw::Vector2 at) {
      // The position is given as a fraction of the object's rect, so the same call finds the same
      // spot at every window shape.
      const sw::Rect r = go->GetComponent<sw::RectTransform>()->screenRect();
      const int x = static_cast<int>(r.xMin() + r.width * at.x);
      // Screen rects count y from the bottom and image rows count from the top, so y is turned
      // over: in an image 960 high, y = 100 is row 859.
      const int y = img.height - 1 - static_cast<int>(r.yMin() + r.height * at.y);
      return img.Pixel(x, y);
    };
    sw::GameObject* card = win->transform()->Find("Content/Fit/RewardColumn/Card")->gameObject();
    ButtonBase* boost = content::WinScreenBoostButton(*win);
    // Sampled close to the left edge at half height, to stay away from the text in the middle. The
    // button is sampled near its right edge for the same reason.
    const sw::Color cream = colourAt(card, {0.05f, 0.5f});
    EXPECT_GT(cream.r, 0.85f);
    EXPECT_GT(cream.g, 0.85f);
    const sw::Color green = colourAt(boost->gameObject(), {0.95f, 0.5f});
    // Compares channels with each other instead of with one exact colour, so shading on the button
    // is tolerated as long as green clearly leads.
    EXPECT_GT(green.g, green.r + 0.2f);
    EXPECT_GT(green.g, green.b + 0.2f);
  }
}

// The screen in each language on a phone: every caption still inside its
// button after the switch (the pictures are for a person to read).
TEST_F(WinPictureTest, EveryLanguageKeepsItsCaptionsInsideTheirButtons) {
  sw::Preferences prefs(data.path() / "lang_prefs.json");
  LanguageManager::UsePreferences(&prefs);
  auto* language = sw::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
  players->Wallet().AddLvlData({-1, 9, 450, 850});
  WinBoostPopUpController* win = Win(37);
  ASSERT_NE(win, nullptr);
  // Waits until the plain button has appeared, so both captions are laid out and visible in the
  // pictures.
  Seconds(8.5f);
  sw::Screen::SetSize(540, 960);
  renderer()->Resize(540, 960);
  for (Language lang : {Language::PL, Language::EN, Language::DE, Language::FR}) {
    SCOPED_TRACE(LanguageName(lang));
    // The language is changed on the open screen, so each pass also checks that the captions left
    // by the previous language are replaced and measured again.
    language->SetLanguage(lang);
    Frames(1);
    for (const char* path : {"BoostButton/ClaimButton", "NormalButton/NoThanks"}) {
      sw::Transform* button = win->transform()->Find((std::string("Content/Fit/RewardColumn/") + path).c_str());
      ASSERT_NE(button, nullptr) << path;
      sw::Text* caption = button->gameObject()->GetComponentInChildren<sw::Text>(true);
      ASSERT_NE(caption, nullptr);
      // As laid out (wrapped and shrunk where needed) the block fits its box,
      // at a size that still reads.
      const sw::Rect box = caption->gameObject()->GetComponent<sw::RectTransform>()->rect();
      const sw::TextLayout& layout = caption->layout();
      // One unit of slack absorbs rounding in the measured text.
      EXPECT_LE(layout.size.x, box.width + 1.0f) << path << ": " << caption->text();
      EXPECT_LE(layout.size.y, box.height + 1.0f) << path << ": " << caption->text();
      // Text that shrinks to fit would always pass the two size checks, so this lower bound
      // catches a translation that fits only by becoming too small.
      EXPECT_GE(layout.fontSize, 24.0f) << path << ": " << caption->text();
    }
    sw::DrawList list;
    list.camera.view = sw::Matrix4x4::identity();
    list.camera.projection = sw::Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 100);
    list.camera.clearColor = sw::Color::FromHex(0x58C8FF);
    ui->Collect(list.ui);
    renderer()->Render(list);
    sw::Image img;
    // Reading the pixels back must succeed even when no picture is to be saved, so drawing in
    // every language is exercised on each run.
    ASSERT_TRUE(renderer()->ReadPixels(img));
    if (const char* dir = std::getenv("SWARMWAY_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(sw::WritePng(std::string(dir) + "/win_screen_lang_" + LanguageName(lang) + ".png", img, &error));
    }
  }
  // prefs ends with this test, so the static LanguageManager must let go of it first.
  LanguageManager::UsePreferences(nullptr);
}

}  // namespace
