// The start screen in a small game: road, player, popups, level flow,
// haptics, audio and the ads manager on stand-in ad and analytics services
// that the test drives. Upgrades with coins and for ads, the units boost,
// the switches, the buttons' popups and the redraws, and taps through the
// pointer as a player makes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/routines/routine.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"
#include "game/core/save_load_manager.h"
#include "game/crowd/player_ball.h"
#include "game/crowd/player_content.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/road/road_content.h"
#include "game/road/road_manager.h"
#include "game/screens/start_screen_content.h"
#include "game/screens/start_shop_button.h"
#include "game/screens/start_ui_pop_up_controller.h"
#include "game/screens/start_ui_pop_up_model.h"
#include "game/screens/start_ui_pop_up_view.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_manager.h"
#include "game/ui/pop_up_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/register_manager.h"
#include "tests/support/temp_folder.h"

namespace {

// The template is registered under this name and PopUpManager::startUIPopUp refers to it by the
// same name, so the builder and the request must go on sharing this one constant.
constexpr const char* kStartName = "StartUIPopUp";

// Rewarded ads the test decides on: ready or not, and whether a shown ad
// pays its reward at once or never (closed early).
struct StandInAds : sw::sdk::AdMediationSdk {
  // Read afresh on every readiness question, so a test can change it while a screen is already
  // open, as the test without a ready ad does.
  bool rewardedReady = true;
  // When false, a show is still counted but no event at all follows it. That is how these tests
  // play an ad closed early.
  bool paysReward = true;
  int rewardedShows = 0;

  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {}
  bool IsInitialized() const override { return true; }
  void LoadInterstitial(const std::string&) override {}
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&, const std::string&, const std::string&) override {}
  void LoadRewardedAd(const std::string&) override {}
  bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
  // The reward is raised inside the call, so whatever listens has already run when ShowRewardedAd
  // returns. That is why tests can press a button and check the wallet on the next line without
  // running a frame. The unit id is handed back unchanged.
  void ShowRewardedAd(const std::string& unit, const std::string&, const std::string&) override {
    ++rewardedShows;
    if (paysReward) Rewarded.OnAdReceivedRewardEvent.Raise(unit, sw::sdk::Reward{"coins", 1}, sw::sdk::AdInfo{});
  }
  void CreateBanner(const std::string&, sw::sdk::BannerPosition) override {}
  void SetBannerBackgroundColor(const std::string&, sw::Color) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
};

// Neither async method calls its callback and Activate reports false, so no remote value reaches
// the game and nothing that waits for a fetch ever continues. GetValue answers with a
// default-constructed value for every key.
struct StandInConfig : sw::sdk::RemoteConfig {
  void SetDefaultsAsync(std::map<std::string, sw::sdk::RemoteValue>, std::function<void()>) override {}
  void FetchAsync(double, std::function<void(bool)>) override {}
  bool Activate() override { return false; }
  sw::sdk::ConfigValue GetValue(const std::string&) const override { return {}; }
};

// Analytics that keeps every event it is sent.
struct RecordingAnalytics : sw::sdk::AnalyticsPlatform {
  struct Logged {
    std::string name;
    std::vector<sw::sdk::Parameter> parameters;
  };
  std::vector<Logged> events;

  // The callback is dropped, so the game gets no dependency status from this service during a
  // test. Events are recorded all the same, because LogEvent doesn't depend on it.
  void CheckAndFixDependenciesAsync(std::function<void(sw::sdk::DependencyStatus)>) override {}
  sw::sdk::AnalyticsApp DefaultInstance() override { return {"[DEFAULT]"}; }
  void LogEvent(const std::string& n, const std::vector<sw::sdk::Parameter>& p) override { events.push_back({n, p}); }
  void SetUserProperty(const std::string&, const std::string&) override {}
  sw::sdk::Messaging& messaging() override { return messaging_; }
  sw::sdk::RemoteConfig& remoteConfig() override { return config_; }

  // Returns copies in the order the events were sent, so index 0 is the first press that reported
  // under this name. The result doesn't change when more events arrive; call it again after
  // further presses.
  std::vector<Logged> Named(const std::string& name) const {
    std::vector<Logged> out;
    for (const Logged& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }

 private:
  sw::sdk::Messaging messaging_;
  StandInConfig config_;
};

using Value = std::variant<std::string, int64_t, double>;
// Turns an event into plain pairs that can be compared with == in one go. The comparison covers
// names, order and the stored type: a variant holding the double 40.0 is not equal to one holding
// int64_t 40, which is why the expected lists spell out int64_t{0} for counts and 40.0 for money.
std::vector<std::pair<std::string, Value>> Params(const RecordingAnalytics::Logged& e) {
  std::vector<std::pair<std::string, Value>> out;
  for (const sw::sdk::Parameter& p : e.parameters) out.emplace_back(p.Name, p.Value);
  return out;
}

using sw::test::RegisterManager;

class StartScreenTest : public sw::test::EngineTest {
 protected:
  // The order matters. Folders, screen size and services are in place first, then the templates,
  // and only then is the GameManager spawned, since the managers it lists are found by template
  // name. A fatal failure in here makes gtest skip the test body but still run TearDown.
  void SetUp() override {
    EngineTest::SetUp();
    sw::Routines::Install();
    // Set before any manager exists, so that what the game saves goes to this test's own folder
    // and one test can't load the progress of another.
    sw::Paths::SetDataDir(data_.path());
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    sw::Screen::SetSize(540, 960);
    ui_ = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input_);

    sw::sdk::Sdk::Reset();
    auto adsService = std::make_unique<StandInAds>();
    // The raw pointer is taken before the move because the Sdk owns the service from then on. It
    // stays usable until Sdk::Reset in TearDown; the analytics pointer below works the same way.
    ads = adsService.get();
    sw::sdk::Sdk::Install(std::move(adsService));
    auto analyticsService = std::make_unique<RecordingAnalytics>();
    analytics = analyticsService.get();
    sw::sdk::Sdk::Install(std::move(analyticsService));

    content::RegisterRoadContent();
    content::RegisterPlayerContent();
    // The template builds the real start screen, so the tests meet the same controller, model and
    // view that the level flow would get.
    sw::Templates::Register(kStartName, [](sw::Transform* parent) {
      return content::BuildStartUIPopUp(parent, {kStartName, PopUpManager::NORMAL});
    });
    RegisterManager<GameplayEvents>("GameplayEvents");
    RegisterManager<SaveLoadManager>("SaveLoadManager");
    RegisterManager<HapticsManager>("HapticsManager");
    RegisterManager<AudioManager>("AudioManager");
    RegisterManager<GamePlayManager>("GamePlayManager");
    RegisterManager<OrloStuffManager>("OrloStuffManager");
    // Registered by hand instead of through RegisterManager because the component needs its start
    // popup template filled in before the manager is used. The PlayerManager below needs its
    // player template for the same reason.
    sw::Templates::Register("PopUpManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("PopUpManager", parent);
      go->AddComponent<PopUpManager>()->startUIPopUp = sw::Template{kStartName};
      return go;
    });
    sw::Templates::Register("PlayerManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("PlayerManager", parent);
      go->AddComponent<PlayerManager>()->playerTemplate = sw::Template{content::kPlayerTemplateName};
      return go;
    });
    sw::Templates::Register("GameManager", [](sw::Transform* parent) {
      sw::GameObject* go = sw::GameObject::Create("GameManager", parent);
      auto* root = go->AddComponent<GameManager>();
      root->eventsCollection = {{"GameplayEvents"}};
      // These strings must match registered template names exactly. A manager added to the game
      // has to be registered above and listed here before a test can rely on its Instance().
      root->managersCollection = {{"SaveLoadManager"}, {"AudioManager"},  {"HapticsManager"},  {"PopUpManager"},
                                  {"RoadManager"},     {"PlayerManager"}, {"GamePlayManager"}, {"OrloStuffManager"}};
      return go;
    });
    // One spawn brings up the whole set of managers. Everything registered or installed above must
    // be there by now, and the two asserts that follow stop the test early if the player or ads
    // manager did not come up.
    sw::Templates::Spawn("GameManager");
    ASSERT_NE(PlayerManager::Instance(), nullptr);
    ASSERT_NE(OrloStuffManager::Instance(), nullptr);
    // The road is loaded before the player, who stands on it. Ball() is checked right after,
    // because the units boost tests read and change its crowd.
    RoadManager::Instance()->LoadContent();
    PlayerManager::Instance()->LoadContent();
    ASSERT_NE(Ball(), nullptr);
    Step(1);  // the ads manager starts its services
    // Raised by hand because StandInAds::InitializeSdk does nothing. It has to come after the step
    // above, when the ads manager has started its services and can be listening.
    ads->OnSdkInitializedEvent.Raise(sw::sdk::SdkConfiguration{"PL", true});
    // Records each level start as source, units boost taken and restart, in that order. Tests
    // check the size as well as the content, so a level started twice would show up.
    starts_ = GamePlayManager::Instance()->OnLvlStartDetail.Subscribe(
        [this](std::string source, bool wasUnitAd, bool isRestart) {
          started.emplace_back(source, wasUnitAd, isRestart);
        });
  }
  // The subscription and the input source go first because they point into this fixture. The
  // engine is torn down while the UI system, templates and services still exist, and the Sdk is
  // reset late because that ends the objects behind ads and analytics.
  void TearDown() override {
    starts_.Disconnect();
    sw::Input::SetSource(nullptr);
    Step();
    EngineTest::TearDown();
    ui_.reset();
    sw::Templates::Clear();
    sw::sdk::Sdk::Reset();
    sw::Paths::SetDataDir({});
  }

  // A start screen as the level flow asks for it, with the template's economy
  // replaced by round numbers for the test.
  StartUIPopUpController* Show(const std::string& source = "login_game", bool wasRestart = false) {
    // The cast gives null both for a missing popup and for one of another type. A function that
    // returns a value can't use ASSERT, so the failure is recorded with EXPECT and each test
    // asserts on the returned pointer itself.
    auto* start = dynamic_cast<StartUIPopUpController*>(PopUpManager::Instance()->ShowStartUIPopUp(source, wasRestart));
    EXPECT_NE(start, nullptr);
    if (!start) return nullptr;
    StartUIPopUpModel* model = start->StartModel();
    // One purchase on the left now adds 5 to the start-units boost and one on the right adds 10 to
    // the income boost, with base prices of 40 and 50. Most numbers in the tests below come from
    // these four values.
    model->startUnitsMod = 5;
    model->incomeMod = 10;
    model->startUnitsPriceMod = 40;
    model->incomePriceMod = 50;
    // The screen has already drawn itself with the template's own economy, so it must be redrawn
    // after the model is changed, or its labels and ad offers would still show the old prices.
    start->StartView()->RefreshAll();
    return start;
  }
  static PlayerWallet& Wallet() { return PlayerManager::Instance()->Wallet(); }
  static PlayerBall* Ball() { return PlayerManager::Instance()->CurrentPlayer(); }
  // A missing label becomes a readable mismatch in the test output instead of a null dereference.
  static std::string TextOf(const sw::Ref<sw::Text>& t) { return t ? t->text() : "<none>"; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Input is sampled before the step so that a pointer change made by the test is seen in the
      // very next frame.
      sw::Input::Sample();
      Step();
    }
  }
  // Presses and releases the pointer over a button, as a finger would.
  void Tap(ButtonBase* button) {
    // ASSERT leaves only this helper, not the calling test, so a test that taps a missing button
    // carries on with its next line after the failure is recorded.
    ASSERT_NE(button, nullptr);
    sw::Vector2 corners[4];
    button->GetComponent<sw::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    const sw::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    input_.MoveTo(centre);
    // The pointer gets a frame over the button before it goes down, stays down for two and has one
    // for the release. A press and release within one sample could go unseen.
    Frames(1);
    input_.Press(centre);
    Frames(2);
    input_.Release();
    Frames(1);
  }

  StandInAds* ads = nullptr;
  RecordingAnalytics* analytics = nullptr;
  std::vector<std::tuple<std::string, bool, bool>> started;

 private:
  sw::test::TempFolder data_;
  std::unique_ptr<sw::UiSystem> ui_;
  sw::ScriptedInput input_;
  // The lambda behind this connection captures the fixture, so it must not outlive it. TearDown
  // cuts it explicitly, before the managers go.
  sw::ScopedConnection starts_;
};

// ---- level and price -------------------------------------------------------------

struct PriceCase {
  const char* name;
  // Goes into the model's startUnitsMod, the amount of boost that makes up one level.
  int step;
  int boost;  // the wallet's start-units boost before the screen opens
  // Counted from zero, while the label counts from one: level 3 is shown as "Lvl 4".
  int expectedLvl;
  int expectedPrice;  // with a base price of 40
  const char* expectedLabel;
};

// gtest uses this to print the case by its name in failure messages instead of dumping the bytes
// of the struct.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class StartScreenPrices : public StartScreenTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(StartScreenPrices, LevelComesFromTheBoostAndThePriceGrowsWithIt) {
  const PriceCase& c = GetParam();
  // The boost goes into the wallet before the screen opens, as for a player who bought upgrades in
  // an earlier session.
  if (c.boost) Wallet().AddStartUnitsBoost(c.boost);
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  StartUIPopUpModel* model = start->StartModel();
  model->startUnitsMod = c.step;
  // Show has already drawn the screen with a step of 5. Without this second redraw the two text
  // checks below would see labels made for the wrong step.
  start->StartView()->RefreshAll();
  EXPECT_EQ(model->GetFirstUpgradeLvl(), c.expectedLvl);
  EXPECT_EQ(model->GetFirstUpgradePrice(), c.expectedPrice);
  EXPECT_EQ(TextOf(start->StartView()->leftLvlText), c.expectedLabel);
  EXPECT_EQ(TextOf(start->StartView()->leftPrice), std::to_string(c.expectedPrice));
}

// The level is boost divided by step, and the price is the base times level plus one. A boost of 9
// with step 5 gives level 1 and 40 × 2 = 80; 15 gives level 3 and 40 × 4 = 160. A step of zero
// must give level 0 and the base price, not a division by zero.
INSTANTIATE_TEST_SUITE_P(Upgrades, StartScreenPrices,
                         ::testing::Values(PriceCase{"NoUpgradeYet", 5, 0, 0, 40, "Lvl 1"},
                                           PriceCase{"OneStep", 5, 5, 1, 80, "Lvl 2"},
                                           PriceCase{"PartStepTruncates", 5, 9, 1, 80, "Lvl 2"},
                                           PriceCase{"ThreeSteps", 5, 15, 3, 160, "Lvl 4"},
                                           PriceCase{"StepZeroStaysAtTheBase", 0, 10, 0, 40, "Lvl 1"}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST(StartScreenPriceMath, APriceBeyondTheIntegerRangeStopsAtTheLimitInsteadOfTurningNegative) {
  EXPECT_EQ(StartUIPopUpModel::UpgradePrice(40, 0), 40);
  // The true product is 1,000,000 × 5,001 = 5,001,000,000, far above what a 32-bit int holds. The
  // price must stop at 2,147,483,647, because a wrapped negative price would be affordable to
  // everyone.
  EXPECT_EQ(StartUIPopUpModel::UpgradePrice(1'000'000, 5'000), 2'147'483'647);
  EXPECT_EQ(StartUIPopUpModel::UpgradeLvl(-7, 5), -1) << "integer division truncates toward zero";
}

// ---- buying with coins -------------------------------------------------------------

TEST_F(StartScreenTest, ExactCoinsBuyTheUpgradeLeaveZeroAndTheNextCostsTwice) {
  Wallet().SetCoins(40);
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  StartUIPopUpView* view = start->StartView();
  // Exactly the price is enough: with 40 coins and a price of 40 the button offers the purchase,
  // not the ad.
  EXPECT_FALSE(view->leftButton->ShowsAdLook());

  start->BuyLeftUpgrade();
  EXPECT_EQ(Wallet().Coins(), 0);
  EXPECT_EQ(Wallet().StartUnitsBoost(), 5);
  EXPECT_EQ(TextOf(view->leftLvlText), "Lvl 2");
  EXPECT_EQ(TextOf(view->leftPrice), "80");
  EXPECT_EQ(TextOf(view->playerCoinsText), "0");
  // After the purchase the price is 80 and the wallet holds 0, so the same button has to turn into
  // an ad offer within the call, with its price label hidden.
  EXPECT_TRUE(view->leftButton->ShowsAdLook()) << "nothing left to pay with: the ad offer";
  EXPECT_FALSE(view->leftPrice->gameObject()->activeSelf());
  EXPECT_EQ(ads->rewardedShows, 0) << "bought with coins, no ad";
}

TEST_F(StartScreenTest, AnUpgradeReportsThePricePaidAndTheScreensCountBeforeIt) {
  // Just enough for two left upgrades, whose price doubles from 40 to 80, and one right upgrade at
  // 50. Any wrong price would leave coins over or turn a purchase into an ad offer.
  Wallet().SetCoins(40 + 80 + 50);
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  start->BuyLeftUpgrade();
  start->BuyLeftUpgrade();
  start->BuyRightUpgrade();
  EXPECT_EQ(Wallet().Coins(), 0) << "payments are not raised by the income boost";
  EXPECT_EQ(Wallet().IncomeBoost(), 10);
  EXPECT_EQ(start->StartModel()->LeftUpgradeAmmount(), 2);
  EXPECT_EQ(start->StartModel()->RightUpgradeAmmount(), 1);

  const auto upgrades = analytics->Named("upgrade_item");
  ASSERT_EQ(upgrades.size(), 3u);
  using P = std::vector<std::pair<std::string, Value>>;
  // The key is part of what analytics receives, so its uneven spelling, with a space before
  // "level", must match character for character.
  const std::string count = "number_of_times_upgrade_item_in_a level";
  EXPECT_EQ(Params(upgrades[0]), (P{{"name_item", std::string("start_unit")},
                                    {"method", std::string("money")},
                                    {"currency", 40.0},
                                    {count, int64_t{0}}}));
  EXPECT_EQ(Params(upgrades[1]), (P{{"name_item", std::string("start_unit")},
                                    {"method", std::string("money")},
                                    {"currency", 80.0},
                                    {count, int64_t{1}}}));
  // The count starts at 0 again here because each side counts its own upgrades, and the value sent
  // is the one from before the purchase: 0 and 1 for the two left ones, 0 for the first right one.
  EXPECT_EQ(Params(upgrades[2]), (P{{"name_item", std::string("income")},
                                    {"method", std::string("money")},
                                    {"currency", 50.0},
                                    {count, int64_t{0}}}));
}

// ---- rewarded ads ----------------------------------------------------------------------

TEST_F(StartScreenTest, AnUnaffordableUpgradeIsGrantedOncePerScreenForAnAd) {
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  StartUIPopUpView* view = start->StartView();
  // No coins were set, so the wallet holds 0 and both sides start out as ad offers.
  EXPECT_TRUE(view->leftButton->ShowsAdLook());
  EXPECT_TRUE(view->leftButton->adBadge->activeSelf());

  start->BuyLeftUpgrade();
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_EQ(Wallet().StartUnitsBoost(), 5);
  EXPECT_EQ(Wallet().Coins(), 0) << "no coins are taken";
  // In spite of its name, this flag marks that the left side's ad upgrade has been used on this
  // screen.
  EXPECT_TRUE(start->StartModel()->WasSpeedLimitAD());
  EXPECT_EQ(TextOf(view->leftLvlText), "Lvl 2");
  EXPECT_FALSE(view->leftBuyButton->IsInteractable()) << "no more ad offers on this side";

  // Called on the controller directly, past the button that is already disabled. The
  // once-per-screen rule therefore has to hold in the controller and not just in the look of the
  // button.
  start->BuyLeftUpgrade();
  EXPECT_EQ(ads->rewardedShows, 1) << "a second ad upgrade of the same side does nothing";
  EXPECT_EQ(Wallet().StartUnitsBoost(), 5);

  start->BuyRightUpgrade();  // the other side has its own offer
  EXPECT_EQ(ads->rewardedShows, 2);
  EXPECT_EQ(Wallet().IncomeBoost(), 10);
  EXPECT_FALSE(view->rightBuyButton->IsInteractable());

  const auto upgrades = analytics->Named("upgrade_item");
  ASSERT_EQ(upgrades.size(), 2u);
  using P = std::vector<std::pair<std::string, Value>>;
  const std::string count = "number_of_times_upgrade_item_in_a level";
  EXPECT_EQ(Params(upgrades[0]),
            (P{{"name_item", std::string("start_unit")}, {"method", std::string("watching ads")}, {count, int64_t{0}}}))
      << "an ad upgrade costs 0 and sends no currency";
  EXPECT_EQ(Params(upgrades[1]),
            (P{{"name_item", std::string("income")}, {"method", std::string("watching ads")}, {count, int64_t{0}}}));
}

TEST_F(StartScreenTest, WithoutAReadyAdThePlayerIsToldAndNothingIsGranted) {
  ads->rewardedReady = false;
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  // Catches what is logged from here on, so the check for the "not ready" message can't be met by
  // something written during setup.
  sw::ScopedLogCapture log;
  start->BuyLeftUpgrade();
  start->BuyRightUpgrade();
  start->OnOneRunUnitsBoostClick();
  const int balls = Ball()->BallsAmmount();
  EXPECT_EQ(ads->rewardedShows, 0);
  EXPECT_EQ(Wallet().StartUnitsBoost(), 0);
  EXPECT_EQ(Wallet().IncomeBoost(), 0);
  EXPECT_FALSE(start->StartModel()->WasSpeedLimitAD());
  EXPECT_FALSE(start->StartModel()->WasBoostUnitsAD());
  EXPECT_EQ(Ball()->BallsAmmount(), balls);
  EXPECT_TRUE(log.Contains("Video not ready!"));
  const auto reports = analytics->Named("watch_reward_ads");
  ASSERT_EQ(reports.size(), 3u) << "one report per press";
  for (const auto& r : reports) {
    const auto p = Params(r);
    // Must be an ASSERT, since positions 1 and 3 are indexed next. "False" is compared as text:
    // the event carries a string here, not a boolean.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[1], (std::pair<std::string, Value>{"has_video", std::string("False")}));
    EXPECT_EQ(p[3], (std::pair<std::string, Value>{"network", std::string("none")}));
  }
  EXPECT_TRUE(analytics->Named("upgrade_item").empty());

  // The failed press must not use up the side's single ad offer. Readiness is asked again on the
  // next press, which then shows an ad and pays.
  ads->rewardedReady = true;  // the offer stays: a later press can still watch one
  start->BuyLeftUpgrade();
  EXPECT_EQ(Wallet().StartUnitsBoost(), 5);
}

TEST_F(StartScreenTest, AnAdClosedBeforeItsRewardChangesNothing) {
  ads->paysReward = false;
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  const int balls = Ball()->BallsAmmount();
  start->BuyLeftUpgrade();
  start->OnOneRunUnitsBoostClick();
  // Two shows prove that the unpaid first ad leaves nothing pending that would block the next one.
  EXPECT_EQ(ads->rewardedShows, 2);
  EXPECT_EQ(Wallet().StartUnitsBoost(), 0);
  EXPECT_EQ(Ball()->BallsAmmount(), balls);
  EXPECT_FALSE(start->StartModel()->WasSpeedLimitAD());
  EXPECT_FALSE(start->StartModel()->WasBoostUnitsAD());
  EXPECT_TRUE(analytics->Named("upgrade_item").empty());
}

// ---- the units boost and the level start ---------------------------------------------

TEST_F(StartScreenTest, TheUnitsBoostAddsUnitsOnceAndReachesTheLevelStart) {
  // A source and a restart flag other than Show's defaults, so the tuple checked at the end can
  // only be right if both travel from the request through the screen to the level start.
  StartUIPopUpController* start = Show("restart", true);
  ASSERT_NE(start, nullptr);
  const int balls = Ball()->BallsAmmount();
  start->OnOneRunUnitsBoostClick();
  EXPECT_EQ(Ball()->BallsAmmount(), balls + 5);
  EXPECT_FALSE(start->StartView()->unitsBoostButton->IsInteractable());
  // Again past the disabled button, to show that the controller itself refuses a second boost. The
  // ad count of 1 below confirms that no second ad was shown either.
  start->OnOneRunUnitsBoostClick();
  EXPECT_EQ(Ball()->BallsAmmount(), balls + 5) << "once per screen";
  EXPECT_EQ(ads->rewardedShows, 1);

  // A Ref turns false once its object is destroyed. The raw pointer must not be touched after the
  // frames below, so only the Ref is checked there.
  sw::Ref<StartUIPopUpController> ref(start);
  start->OnGameStart();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], std::make_tuple(std::string("restart"), true, true));
  EXPECT_TRUE(PlayerManager::Instance()->IsGameStarted());
  Frames(30);
  EXPECT_FALSE(ref) << "the screen faded out and went";
}

TEST_F(StartScreenTest, WithoutTheBoostTheLevelStartsWithFalseAndANewScreenOffersItsAdsAgain) {
  StartUIPopUpController* first = Show("login_game", false);
  ASSERT_NE(first, nullptr);
  sw::Ref<StartUIPopUpController> firstRef(first);
  first->BuyLeftUpgrade();  // an ad upgrade on the first screen
  first->OnGameStart();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], std::make_tuple(std::string("login_game"), false, false));
  Frames(30);
  EXPECT_FALSE(firstRef) << "the first screen went";

  // Ends the level that the first screen started, so the second start screen is asked for from the
  // same resting state as after a played level.
  GamePlayManager::Instance()->StopLvlGame();
  StartUIPopUpController* second = Show("next_level", false);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->StartModel()->WasSpeedLimitAD());
  EXPECT_EQ(second->StartModel()->LeftUpgradeAmmount(), 0);
  second->BuyLeftUpgrade();
  // 5 from the first screen's ad and 5 from this one. The boost lives in the wallet and carries
  // over, while the used-offer flag and the upgrade counts belong to the screen's model and start
  // afresh. With 0 coins the upgrade is still an ad offer.
  EXPECT_EQ(Wallet().StartUnitsBoost(), 10) << "every screen has its own ad offer";
}

// ---- switches and the other buttons ----------------------------------------------------

TEST_F(StartScreenTest, TheSwitchesFlipHapticsAndSoundAndTheirPictures) {
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  StartUIPopUpView* view = start->StartView();
  HapticsManager* haptics = HapticsManager::Instance();
  AudioManager* audio = AudioManager::Instance();
  // The starting state is set through the managers and not the screen, so the pictures checked
  // next must agree with the managers whatever the settings were before.
  haptics->SetVibrationState(true);
  audio->SetAudioMute(false);
  EXPECT_EQ(view->vibrationButton->sprite.id, view->vibrationOnTex.id);
  EXPECT_EQ(view->audioButton->sprite.id, view->audioOnTex.id);

  start->ToggleVibrationState();
  EXPECT_FALSE(haptics->IsVibrationEnabled());
  EXPECT_EQ(view->vibrationButton->sprite.id, view->vibrationOffTex.id);
  start->ToggleAudioState();
  EXPECT_TRUE(audio->IsAudioMute());
  EXPECT_EQ(audio->Volume(), 0.0f);
  EXPECT_EQ(view->audioButton->sprite.id, view->audioOffTex.id);

  start->ToggleVibrationState();
  start->ToggleAudioState();
  EXPECT_TRUE(haptics->IsVibrationEnabled());
  EXPECT_FALSE(audio->IsAudioMute());
  EXPECT_EQ(view->vibrationButton->sprite.id, view->vibrationOnTex.id);
  EXPECT_EQ(view->audioButton->sprite.id, view->audioOnTex.id);
  // Guards the checks above: if both states shared one picture, every comparison of ids would pass
  // without the picture ever changing.
  EXPECT_NE(view->vibrationOnTex.id, view->vibrationOffTex.id);
}

TEST_F(StartScreenTest, ShopWheelAndOptionsAskForTheirPopups) {
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  // Held by reference, so back() gives the newest request after each press.
  const auto& requests = PopUpManager::Instance()->Requests();
  start->OnSkinsButtonClick();
  EXPECT_EQ(requests.back().popUp, "ShopPopUp");
  start->OnWheelButtonClick();
  EXPECT_EQ(requests.back().popUp, "WheelPopUp");
  start->OnOptionButtonClick();
  EXPECT_EQ(requests.back().popUp, "SettingsPopUp");
}

// ---- redraws -----------------------------------------------------------------------------

TEST_F(StartScreenTest, CoinsGainedWhileOpenRedrawTheCoinsAndTheOffers) {
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  StartUIPopUpView* view = start->StartView();
  EXPECT_EQ(TextOf(view->playerCoinsText), "0");
  EXPECT_TRUE(view->leftButton->ShowsAdLook());
  EXPECT_TRUE(view->rightButton->ShowsAdLook());

  // 45 lies between the two prices of 40 and 50, so a single change must flip the left button and
  // leave the right one alone. No call to RefreshAll is made; the screen has to react to the
  // wallet itself.
  Wallet().AddCoins(45);
  EXPECT_EQ(TextOf(view->playerCoinsText), "45");
  EXPECT_FALSE(view->leftButton->ShowsAdLook()) << "40 is affordable now";
  EXPECT_TRUE(view->rightButton->ShowsAdLook()) << "50 is not yet";
  EXPECT_TRUE(view->leftPrice->gameObject()->activeSelf());
  EXPECT_FALSE(view->leftButton->adBadge->activeSelf());
}

TEST_F(StartScreenTest, AGameResetRedrawsEverything) {
  Wallet().SetCoins(500);
  Wallet().SetCurrentLvlNo(7);
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  StartUIPopUpView* view = start->StartView();
  // Leaves 460 coins, a boost and level 7, so each label differs from its reset value and the
  // checks after the reset can't pass by chance.
  start->BuyLeftUpgrade();
  EXPECT_EQ(TextOf(view->lvlCaptionText), "LEVEL 7");
  EXPECT_EQ(TextOf(view->leftLvlText), "Lvl 2");

  // A reset from the settings popup, over this screen: the wallet clears in place.
  Wallet().SetDefaultData();
  // Raised after the wallet has been cleared, because the redraw it sets off reads the wallet at
  // that moment.
  SaveLoadManager::Instance()->OnResetCompleted.Raise();
  EXPECT_EQ(TextOf(view->playerCoinsText), "0");
  EXPECT_EQ(TextOf(view->lvlCaptionText), "LEVEL 1");
  EXPECT_EQ(TextOf(view->leftLvlText), "Lvl 1");
  EXPECT_EQ(TextOf(view->leftPrice), "40");
  EXPECT_TRUE(view->leftButton->ShowsAdLook());
}

TEST_F(StartScreenTest, AHiddenScreenCatchesUpWhenItComesBack) {
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  StartUIPopUpView* view = start->StartView();
  // Changes made while the screen is inactive must show as soon as it is active again; no frame is
  // run between SetActive(true) and the checks.
  start->gameObject()->SetActive(false);  // the shop or the settings over it
  Wallet().AddCoins(120);
  HapticsManager::Instance()->SetVibrationState(false);
  start->gameObject()->SetActive(true);
  EXPECT_EQ(TextOf(view->playerCoinsText), "120");
  EXPECT_EQ(view->vibrationButton->sprite.id, view->vibrationOffTex.id);
  EXPECT_FALSE(view->rightButton->ShowsAdLook());
}

// ---- through the pointer ----------------------------------------------------------------

TEST_F(StartScreenTest, TapsOnTheCardsAndOnPlayWorkAsTheyLook) {
  // Exactly one left upgrade's worth. The tap must buy with coins, and the units boost that
  // follows is paid for by an ad with nothing left in the wallet.
  Wallet().SetCoins(40);
  StartUIPopUpController* start = Show();
  ASSERT_NE(start, nullptr);
  Frames(30);  // faded in
  StartUIPopUpView* view = start->StartView();
  Tap(view->leftBuyButton.Get());
  EXPECT_EQ(Wallet().StartUnitsBoost(), 5);
  EXPECT_EQ(Wallet().Coins(), 0);
  Tap(view->unitsBoostButton.Get());
  EXPECT_TRUE(start->StartModel()->WasBoostUnitsAD());
  // The level start must carry the boost taken by the tap before it, which is the true in the
  // tuple below.
  Tap(start->PlayButton());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], std::make_tuple(std::string("login_game"), true, false));
}

}  // namespace
