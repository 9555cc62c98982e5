// What the game tells analytics and attribution: the level milestones with
// their fall-back, the screens' reports, the wallet's user properties and
// the trackers; a failing service never reaches the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "game/levelflow/game_play_manager.h"
#include "game/monetization/event_trackers.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "tests/game/monetization/fake_sdks.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using sw::sdk::Parameter;
using sw::sdk::Sdk;

// The three checks are independent, but a variant holds one alternative, so at most one sets the
// text. Strings are quoted and doubles end in d, so an expected text also pins the type: the
// string 7 gives '7', the integer 7 gives 7, and the double 500 gives 500.000000d.
std::string Describe(const Parameter& p) {
  std::string value;
  if (auto* s = std::get_if<std::string>(&p.Value)) value = "'" + *s + "'";
  if (auto* i = std::get_if<int64_t>(&p.Value)) value = std::to_string(*i);
  if (auto* d = std::get_if<double>(&p.Value)) value = std::to_string(*d) + "d";
  return p.Name + "=" + value;
}

// Joins the parameters in the order they were logged, so a test that compares the text also checks
// their order.
std::string Describe(const fakes::FakeAnalytics::Logged& e) {
  std::string out = e.name + "(";
  for (size_t i = 0; i < e.parameters.size(); ++i) out += (i ? ", " : "") + Describe(e.parameters[i]);
  return out + ")";
}

// Runs the manager against fakes inside a real engine. The level flow, the wallet and the manager
// sit on one game object, and tests raise flow events or change the wallet, then read what reached
// the fakes.
class AnalyticsReportsTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data_.path());
    Sdk::Reset();
    Sdk::Install(std::make_unique<fakes::FakeMediation>());
    Sdk::Install(std::make_unique<fakes::FakeAppOpenSdk>());
    Sdk::Install(std::make_unique<fakes::FakeAppStates>());
    Sdk::Install(std::make_unique<fakes::FakeSocial>());
    auto a = std::make_unique<fakes::FakeAnalytics>();
    // The raw pointer is taken before the move below empties the unique_ptr; from then on Sdk owns
    // the fake.
    analytics = a.get();
    Sdk::Install(std::move(a));
    auto at = std::make_unique<fakes::FakeAttribution>();
    attribution = at.get();
    Sdk::Install(std::move(at));

    sw::GameObject* go = sw::GameObject::Create("Managers");
    flow = go->AddComponent<GamePlayManager>();
    wallet = go->AddComponent<fakes::WalletHolder>();
    // Set before the manager exists, so this change is not itself reported. It is the source of
    // the level=7 and scenarios=7 in the expected texts.
    wallet->wallet.SetCurrentLvlNo(7);
    manager = go->AddComponent<OrloStuffManager>();
    manager->Initialize();  // subscribes to the level flow and the wallet
    Step(1);
  }
  // The engine side closes while the fakes are still installed, so whatever it runs on the way
  // down still finds its services.
  void TearDown() override {
    EngineTest::TearDown();
    Sdk::Reset();
    sw::Paths::SetDataDir({});
  }
  // Gives everything logged since SetUp. Nothing clears the list between steps, so a second call
  // in one test includes the earlier events.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events) out.push_back(Describe(e));
    return out;
  }

  sw::test::TempFolder data_;
  // These pointers own nothing: the fakes belong to Sdk, the components below to the game object.
  fakes::FakeAnalytics* analytics = nullptr;
  fakes::FakeAttribution* attribution = nullptr;
  GamePlayManager* flow = nullptr;
  fakes::WalletHolder* wallet = nullptr;
  OrloStuffManager* manager = nullptr;
};

TEST_F(AnalyticsReportsTest, ALevelStartSendsItsSourceAndFlagsThenTheMilestoneAndALogLine) {
  sw::ScopedLogCapture log;
  // The second argument comes out last, as watch_ads_get_more_unit, and the third as is_restart.
  // Giving them different values would expose a swap.
  flow->OnLvlStartDetail.Raise("refresh_level_button", true, false);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0],
            "level_start(level=7, from='refresh_level_button', is_restart='False', watch_ads_get_more_unit='True')");
  EXPECT_EQ(attribution->tokens, std::vector<std::string>{"a8zaip"});
  EXPECT_TRUE(log.Contains("level_start"));
}

TEST_F(AnalyticsReportsTest, LevelReportsThatCannotBeBuiltFallBackToTheLevelAlone) {
  // No player manager and no ball: the play time and the distance cannot be read.
  flow->OnLvlSuccess.Raise(10);
  // The second report shows that the first one's fall-back did not stop the flow's later events.
  flow->OnLvlFailDetail.Raise("fail");
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_passed(level=7)", "level_failed(level=7)"}));
  EXPECT_EQ(attribution->tokens, (std::vector<std::string>{"n7fh85", "2ou4ru"})) << "milestones still go out";
}

TEST_F(AnalyticsReportsTest, AResetSendsTheLevelOnlyAndNoMilestone) {
  // A reset is neither a pass nor a failure, so analytics hears of it but attribution does not.
  flow->OnLvlReset.Raise();
  EXPECT_EQ(Events(), std::vector<std::string>{"reset_level(level=7)"});
  EXPECT_TRUE(attribution->tokens.empty());
}

TEST_F(AnalyticsReportsTest, ShopAndUpgradeReportsKeepTheirParametersInOrder) {
  manager->OnBuyInShop(500, false);
  // With the flag set the currency parameter is left out altogether, not sent as 0; the 500 in the
  // expected text is part of the button's name.
  manager->OnBuyInShop(0, true);
  manager->OnUpgradeItem("start_unit", "money", 150, 0);
  // An upgrade paid for with an ad also drops the currency and keeps the count, here 2.
  manager->OnUpgradeItem("income", "watching ads", 0, 2);
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "buy_in_shop(currency=500.000000d, clicked_button='unlock')",
                          "buy_in_shop(clicked_button='watch_ads_get_500$')",
                          "upgrade_item(name_item='start_unit', method='money', currency=150.000000d, "
                          "number_of_times_upgrade_item_in_a level=0)",
                          "upgrade_item(name_item='income', method='watching ads', "
                          "number_of_times_upgrade_item_in_a level=2)",
                      }));
}

TEST_F(AnalyticsReportsTest, AnUnwatchableRewardedAdIsReportedAndSetsTheLastScenario) {
  manager->OnWatchRewardedAD(false, "none");
  EXPECT_EQ(Events(),
            std::vector<std::string>{
                "watch_reward_ads(scenarios=7, has_video='False', internet_available='True', network='none')"});
  // Stops the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(analytics->properties.empty());
  EXPECT_EQ(analytics->properties.back(), (std::pair<std::string, std::string>{"last_scenarios", "7"}));
}

TEST_F(AnalyticsReportsTest, WalletChangesSetTheUserProperties) {
  PlayerWallet& w = wallet->wallet;
  // Drops whatever start-up set, so that indexes 0 and 1 below are the first two changes of this
  // test.
  analytics->properties.clear();
  w.AddCoins(40);
  w.SetCurrentLvlNo(8);
  w.AddUnlockedSkin(3);
  w.AddUnlockedSkin(4);  // two skins in a row: the count is sent twice
  std::vector<std::pair<std::string, std::string>> expected{{"total_money", std::to_string(w.Coins())},
                                                            {"last_level", "8"}};
  // One coin change, one level change and two skins make at least four entries, which also makes
  // the indexing below valid.
  ASSERT_GE(analytics->properties.size(), 4u);
  EXPECT_EQ(analytics->properties[0], expected[0]);
  EXPECT_EQ(analytics->properties[1], expected[1]);
  int skinReports = 0;
  for (const auto& p : analytics->properties) skinReports += p.first == "number_of_character";
  EXPECT_EQ(skinReports, 2);
  EXPECT_EQ(analytics->properties.back().second, std::to_string(w.UnlockedSkinsIds().size()));
}

TEST_F(AnalyticsReportsTest, EachWalletChangeSetsItsOwnPropertyWithTheNewValue) {
  PlayerWallet& w = wallet->wallet;
  struct Case {
    const char* name;
    std::function<void()> change;
    std::pair<std::string, std::string> property;
  };
  // The cases share one wallet and run in order: the highest level becomes 12 only because the
  // case before it set the current level to 12. The skin count is worked out while this array is
  // built, before any change runs, hence the + 1 for the skin still to come.
  const Case cases[] = {
      {"coins", [&] { w.SetCoins(120); }, {"total_money", "120"}},
      {"level", [&] { w.SetCurrentLvlNo(12); }, {"last_level", "12"}},
      {"highest level", [&] { w.TrySetMaxLvl(); }, {"level_max", "12"}},
      {"start units upgrade", [&] { w.AddStartUnitsBoost(3); }, {"level_start_unit", "2"}},
      {"income upgrade",
       [&] {
         w.AddIncomeBoost(5);
         w.AddIncomeBoost(5);
       },
       {"level_income", "3"}},
      {"skins",
       [&] { w.AddUnlockedSkin(8); },
       {"number_of_character", std::to_string(w.UnlockedSkinsIds().size() + 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    analytics->properties.clear();
    c.change();
    ASSERT_FALSE(analytics->properties.empty());
    // Only the last entry has to match, since the income case makes two changes and its value of 3
    // is the one after both. The loop below then checks that no other property was touched.
    EXPECT_EQ(analytics->properties.back(), c.property);
    for (const auto& p : analytics->properties)
      EXPECT_TRUE(p.first == c.property.first) << "a " << c.name << " change also set " << p.first;
  }
}

TEST_F(AnalyticsReportsTest, AThrowingServiceLeavesTheLevelFlowAndTheCallersUntouched) {
  // Switched on after SetUp, so the manager has already subscribed and the failures hit only the
  // reports below.
  analytics->throws = true;
  attribution->throws = true;
  EXPECT_NO_THROW({
    flow->OnLvlStartDetail.Raise("login_game", false, false);
    flow->OnLvlSuccess.Raise(3);
    flow->OnLvlFailDetail.Raise("fail");
    flow->OnLvlReset.Raise();
    manager->OnBuyInShop(500, false);
    manager->OnUpgradeItem("income", "money", 10, 0);
    manager->OnWatchRewardedAD(false, "none");
    wallet->wallet.AddCoins(5);
  });
  // Confirms that the fake really refused the reports; had it logged them as usual, the block
  // above would prove nothing.
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(AnalyticsReportsTest, TrackersReportClicksWhileEnabledAndEachTimeTheScreenIsSeen) {
  sw::GameObject* screen = sw::GameObject::Create("Screen");
  // Inactive before the trackers are added, so they cannot report before their names are filled
  // in.
  screen->SetActive(false);
  auto* appear = screen->AddComponent<UIAppearEventTracker>();
  appear->screenName = "start_screen";
  // A child of the screen, so hiding the screen also disables the click tracker.
  sw::GameObject* buttonObject = sw::GameObject::Create("Play", screen->transform());
  auto* button = buttonObject->AddComponent<sw::Button>();
  auto* click = buttonObject->AddComponent<ButtonClickEventTracker>();
  click->screenName = "start_screen";
  click->buttonName = "play";

  button->onClick.Raise();  // the screen is disabled: nothing is sent
  EXPECT_TRUE(Events().empty());

  // Shown and hidden again at once (as a popup is when it is spawned): not seen.
  screen->SetActive(true);
  screen->SetActive(false);
  // The frame gives a pending report its chance to go out; none may, as the screen was hidden
  // before it.
  sw::Engine::Get().Tick(1.0 / 60.0);
  EXPECT_TRUE(Events().empty());

  screen->SetActive(true);
  sw::Engine::Get().Tick(1.0 / 60.0);
  button->onClick.Raise();
  screen->SetActive(false);
  // Clicked while hidden again, so the expected list holds one button_click only.
  button->onClick.Raise();
  sw::Engine::Get().Tick(1.0 / 60.0);
  screen->SetActive(true);
  sw::Engine::Get().Tick(1.0 / 60.0);
  // A second frame with the screen still up: staying visible must not count as another appearance.
  sw::Engine::Get().Tick(1.0 / 60.0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ui_appear(screen_name='start_screen')",
                                                "button_click(name='play', screen_name='start_screen')",
                                                "ui_appear(screen_name='start_screen')"}));
}

}  // namespace
