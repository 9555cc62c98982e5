/*
 * Drives the manager by raising the events its outside services would raise, then checks the
 * calls, reports and log lines that follow. The fixture installs the fakes first; Spawn then
 * creates the manager and runs the frame in which it starts its services, and the mediation
 * formats stay idle until InitializeAds raises the SDK's ready event. From there a test plays the
 * ad network, the operating system or the player through the fixture's pointers. The remote period
 * tests and the log test use the local services instead and run whole application frames, because
 * there the answers arrive over time.
 */
#include "game/monetization/orlo_stuff_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/paths.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/local_simulation.h"
#include "engine/sdk/sdk.h"
#include "game/monetization/orlo_stuff_settings.h"
#include "tests/game/monetization/fake_sdks.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using sw::sdk::Sdk;

// The manager on fakes: every outside service is the test's.
class OrloStuffManagerTest : public sw::test::EngineTest {
 protected:
  // Only installs the services. The manager is left to Spawn, so a test can still replace a
  // service before the manager starts using it.
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data_.path());
    Sdk::Reset();
    auto mediation = std::make_unique<fakes::FakeMediation>();
    // Taken before the move empties the unique_ptr; Sdk owns the fake afterwards. The same pattern
    // repeats for the fakes below.
    ads = mediation.get();
    Sdk::Install(std::move(mediation));
    auto appOpen = std::make_unique<fakes::FakeAppOpenSdk>();
    appOpenSdk = appOpen.get();
    Sdk::Install(std::move(appOpen));
    auto states = std::make_unique<fakes::FakeAppStates>();
    appStates = states.get();
    Sdk::Install(std::move(states));
    auto a = std::make_unique<fakes::FakeAnalytics>();
    analytics = a.get();
    Sdk::Install(std::move(a));
    auto social = std::make_unique<fakes::FakeSocial>();
    // The local variable hides the member of the same name, so this-> is needed to reach the
    // member.
    this->social = social.get();
    Sdk::Install(std::move(social));
    auto attribution = std::make_unique<fakes::FakeAttribution>();
    this->attribution = attribution.get();
    Sdk::Install(std::move(attribution));
  }
  // Closes the engine before dropping the services, so anything it still runs finds them
  // installed.
  void TearDown() override {
    EngineTest::TearDown();
    Sdk::Reset();
    sw::Paths::SetDataDir({});
  }

  // Wallet and manager share one object, and both are in place before the frame that runs Start.
  // With withWallet false the wallet member stays null, so such a test must not touch it.
  OrloStuffManager* Spawn(bool withWallet = true) {
    sw::GameObject* go = sw::GameObject::Create("OrloStuffManager");
    manager = go->AddComponent<OrloStuffManager>();
    if (withWallet) wallet = go->AddComponent<fakes::WalletHolder>();
    Step(1);  // Start: the services start up
    return manager;
  }
  // The mediation SDK reports itself ready: the three formats start.
  void InitializeAds() { ads->OnSdkInitializedEvent.Raise(sw::sdk::SdkConfiguration{"PL", true}); }
  // Fills network, revenue, ad unit and placement, in that order. The unit is read from the
  // manager, so Spawn must have run first. It is the rewarded unit even when a test passes the
  // result to an interstitial event.
  sw::sdk::AdInfo Info(const std::string& network = "LocalNet Green") {
    return {network, 0.004, manager->adRewardedUnitId, "win_boost"};
  }

  sw::test::TempFolder data_;
  fakes::FakeMediation* ads = nullptr;
  fakes::FakeAppOpenSdk* appOpenSdk = nullptr;
  fakes::FakeAppStates* appStates = nullptr;
  fakes::FakeAnalytics* analytics = nullptr;
  fakes::FakeSocial* social = nullptr;
  fakes::FakeAttribution* attribution = nullptr;
  // Null until Spawn; the game object owns both components.
  OrloStuffManager* manager = nullptr;
  fakes::WalletHolder* wallet = nullptr;
};

// ---- start-up ----------------------------------------------------------------------------

TEST_F(OrloStuffManagerTest, StartUpRunsInOrderAndTheFormatsWaitForTheSdk) {
  Spawn();
  // The fake holds the callback without calling it, so this proves that the question was asked
  // while the answer is still open.
  EXPECT_TRUE(static_cast<bool>(analytics->answer)) << "the dependency check is asked";
  EXPECT_TRUE(static_cast<bool>(social->onComplete)) << "the social SDK is initialised";
  ASSERT_EQ(ads->Count("initialize"), 1u);
  // Loaded separately from the manager, to compare the key it passed on with the settings
  // themselves.
  const OrloStuffSettings* shipped = sw::Resources::Load<OrloStuffSettings>("Settings/OrloStuffSettings");
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(ads->key, shipped->sdkKey) << "the key comes from the account settings";
  ASSERT_EQ(appOpenSdk->units.size(), 1u) << "the first app-open ad is requested at start";
  EXPECT_EQ(appOpenSdk->units[0], manager->AD_APPOPEN_UNIT_ID);
  EXPECT_EQ(appOpenSdk->orientations[0], sw::sdk::ScreenOrientation::Portrait);
  // Initialising is not enough: no load may go out before the SDK reports itself ready.
  EXPECT_EQ(ads->Count("loadInterstitial"), 0u);

  sw::ScopedLogCapture log;
  InitializeAds();
  // Only the names are copied, so the comparison below fixes both the order and the number of
  // calls. The banner is created and coloured but not shown.
  std::vector<std::string> order;
  for (const auto& c : ads->calls) order.push_back(c.what);
  EXPECT_EQ(order, (std::vector<std::string>{"initialize", "loadInterstitial", "createBanner", "bannerColor",
                                             "loadRewarded"}));
  // Alpha 0 makes the banner's background fully transparent.
  EXPECT_EQ(ads->bannerColor, sw::Color(0, 0, 0, 0));
  EXPECT_TRUE(log.Contains("{countryCode: PL, testMode: true}"));
}

TEST_F(OrloStuffManagerTest, TheSocialSdkActivatesTheAppOrSaysItFailedAndPausesUnderItsScreens) {
  Spawn();
  sw::ScopedLogCapture log;
  social->onComplete();  // still not initialised
  EXPECT_EQ(social->activations, 0);
  // A completion without an initialised SDK leaves exactly one line in the log and activates
  // nothing.
  EXPECT_EQ(log.sink().entries.size(), 1u);
  social->initialized = true;
  social->onComplete();
  EXPECT_EQ(social->activations, 1);
  // The argument says whether the game is visible: false stops game time, true sets the scale back
  // to 1.
  social->onHide(false);
  EXPECT_EQ(sw::Time::timeScale(), 0.0f);
  social->onHide(true);
  EXPECT_EQ(sw::Time::timeScale(), 1.0f);
}

// ---- back-off ------------------------------------------------------------------------------

struct BackOffCase {
  // Becomes part of the test's name, where GoogleTest allows only letters, digits and underscores.
  const char* name;
  const char* load;  // the fake's record of a load of this format
  // Chooses the event source, the ad unit and the retry counter that the shared test body works
  // with.
  bool rewarded;
};

class BackOffTest : public OrloStuffManagerTest, public ::testing::WithParamInterface<BackOffCase> {};

// After n failures in a row the wait is 2 to the power n seconds, with n held at 6. The sixth
// gives 64, and the seventh gives 64 again instead of 128.
TEST_P(BackOffTest, FailedLoadsWaitTwoToTheFailuresCappedAt64AndASuccessStartsAgain) {
  const BackOffCase& c = GetParam();
  Spawn();
  InitializeAds();
  // A reference to the shared base lets one body drive either format. It refers to the fake's own
  // events, so Raise reaches the manager's handlers.
  sw::sdk::FullscreenAdEvents& events =
      c.rewarded ? static_cast<sw::sdk::FullscreenAdEvents&>(ads->Rewarded) : ads->Interstitial;
  const std::string unit = c.rewarded ? manager->adRewardedUnitId : manager->adInterstitialUnitId;
  // Fails the latest load and returns the wait until the game loads again.
  auto failAndMeasure = [&] {
    // Counted before the failure is raised, so that a load made inside the handler itself would
    // show up as a wait of 0.
    size_t before = ads->Count(c.load);
    double failedAt = sw::Time::realtimeSinceStartup();
    events.OnAdLoadFailedEvent.Raise(unit, sw::sdk::ErrorInfo{204, "No fill"});
    // At most 400 steps of 0.25 s, or 100 s, which leaves room beyond the 64 s cap. The loop ends
    // at the first new load; if none comes, the result is -1 and the comparison fails instead of
    // hanging.
    for (int i = 0; i < 400 && ads->Count(c.load) == before; ++i) Step(1, 0.25);
    // To the hundredth: the wait is counted in float seconds of real time.
    return ads->Count(c.load) > before ? std::round((ads->Times(c.load).back() - failedAt) * 100.0) / 100.0 : -1.0;
  };
  std::vector<double> waits;
  // No load succeeds between these failures, so the count keeps growing from one measurement to
  // the next.
  for (int i = 0; i < 7; ++i) waits.push_back(failAndMeasure());
  EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
  // A successful load sets the counter to 0, so the next failure is a first one again and waits 2
  // s, not 64.
  events.OnAdLoadedEvent.Raise(unit, Info());
  EXPECT_EQ(c.rewarded ? manager->retryRewardedAttempt : manager->interstitialRetryAttempt, 0);
  EXPECT_EQ(failAndMeasure(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, BackOffTest,
                         ::testing::Values(BackOffCase{"Interstitial", "loadInterstitial", false},
                                           BackOffCase{"Rewarded", "loadRewarded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrloStuffManagerTest, DisplayFailuresAndClosedAdsReloadAtOnceAndLogTheirLines) {
  Spawn();
  InitializeAds();
  sw::ScopedLogCapture log;
  // No frame runs between these events and the counts below, so the reloads happen inside the
  // handlers, without the back-off of a failed load.
  ads->Interstitial.OnAdDisplayFailedEvent.Raise(manager->adInterstitialUnitId, {-23, "x"}, Info());
  ads->Interstitial.OnAdHiddenEvent.Raise(manager->adInterstitialUnitId, Info());
  ads->Rewarded.OnAdDisplayFailedEvent.Raise(manager->adRewardedUnitId, {-23, "x"}, Info());
  ads->Rewarded.OnAdHiddenEvent.Raise(manager->adRewardedUnitId, Info());
  // One load from start-up, one after the display failure and one after the close make 3; the
  // rewarded format adds up the same way.
  EXPECT_EQ(ads->Count("loadInterstitial"), 3u);
  EXPECT_EQ(ads->Count("loadRewarded"), 3u);
  EXPECT_TRUE(log.Contains("OnInterstitialAdFailedToDisplayEvent"));
  EXPECT_TRUE(log.Contains("OnRewardedAdFailedToDisplayEvent"));
}

// ---- rewarded contract ------------------------------------------------------------------------

TEST_F(OrloStuffManagerTest, NoRewardedAdAndANullOnFailedDoesNothingButKeepsOnSuccess) {
  Spawn();
  InitializeAds();
  int successes = 0;
  sw::ScopedLogCapture log;
  // A null failure callback is allowed: the request is logged and nothing else happens.
  manager->ShowRewardedAd([&] { ++successes; }, nullptr);
  EXPECT_TRUE(log.Contains("show_rewarded_ads"));
  EXPECT_EQ(ads->Count("showRewarded"), 0u);
  EXPECT_EQ(successes, 0);
  // Called directly to see which callback the manager holds. The earlier request stored it
  // although no ad was shown.
  manager->OnSuccessADRewarded();
  EXPECT_EQ(successes, 1) << "the callback was stored anyway";
}

TEST_F(OrloStuffManagerTest, NoRewardedAdRunsOnFailedInsideTheCall) {
  Spawn();
  InitializeAds();
  int successes = 0, failures = 0;
  manager->ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
  // Already 1 with no frame in between, so the callback runs before ShowRewardedAd returns. A
  // caller must be ready for that.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
}

TEST_F(OrloStuffManagerTest, TheCallersOnFailedToastsAndReportsTheMissingVideo) {
  Spawn();
  wallet->wallet.SetCurrentLvlNo(4);
  InitializeAds();
  sw::ScopedLogCapture log;
  // VideoNotReady makes a failure callback that shows the toast and sends the report.
  manager->ShowRewardedAd([] {}, OrloStuffManager::VideoNotReady());
  EXPECT_TRUE(log.Contains("msg: [Video not ready!]"));
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "watch_reward_ads");
  // Parameter 1 tells whether there was a video and parameter 3 names the network, which is none
  // when nothing could be shown.
  EXPECT_EQ(std::get<std::string>(analytics->events[0].parameters[1].Value), "False");
  EXPECT_EQ(std::get<std::string>(analytics->events[0].parameters[3].Value), "none");
  // Compares the whole list, so the level change above must not have set a property of its own.
  // This fixture does not call Initialize, where the manager subscribes to the wallet.
  EXPECT_EQ(analytics->properties, (std::vector<std::pair<std::string, std::string>>{{"last_scenarios", "4"}}));
}

TEST_F(OrloStuffManagerTest, TwoGrantsRunEachCallsOwnOnSuccessOnTheRewardCallbackOnly) {
  Spawn();
  InitializeAds();
  // Readiness is the test's to set; with it on, ShowRewardedAd goes to the SDK instead of the
  // failure callback.
  ads->rewardedReady = true;
  int first = 0, second = 0, failures = 0;
  manager->ShowRewardedAd([&] { ++first; }, [&] { ++failures; });
  EXPECT_EQ(ads->Count("showRewarded"), 1u);
  EXPECT_EQ(first, 0) << "showing is not earning";
  ads->Rewarded.OnAdDisplayedEvent.Raise(manager->adRewardedUnitId, Info());
  EXPECT_EQ(first, 0);
  // Only this event pays out. The close that follows must not pay a second time, which the final
  // count of 1 confirms.
  ads->Rewarded.OnAdReceivedRewardEvent.Raise(manager->adRewardedUnitId, {"coins", 1}, Info());
  ads->Rewarded.OnAdHiddenEvent.Raise(manager->adRewardedUnitId, Info());
  // Replaces the stored callback, so the next reward runs the second one and leaves the first at
  // 1.
  manager->ShowRewardedAd([&] { ++second; }, [&] { ++failures; });
  ads->Rewarded.OnAdReceivedRewardEvent.Raise(manager->adRewardedUnitId, {"coins", 1}, Info());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(failures, 0);
}

TEST_F(OrloStuffManagerTest, AnAdClosedBeforeItsRewardRunsNeitherCallback) {
  Spawn();
  InitializeAds();
  ads->rewardedReady = true;
  int successes = 0, failures = 0;
  manager->ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
  ads->Rewarded.OnAdDisplayedEvent.Raise(manager->adRewardedUnitId, Info());
  ads->Rewarded.OnAdHiddenEvent.Raise(manager->adRewardedUnitId, Info());
  // Closing early is neither success nor failure, so callers cannot count on one of the two
  // callbacks always running.
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, 0);
}

TEST_F(OrloStuffManagerTest, ARewardedAdOnScreenIsReportedWithItsNetworkAndTheLevel) {
  Spawn();
  wallet->wallet.SetCurrentLvlNo(7);
  InitializeAds();
  // Raised without a ShowRewardedAd call, which shows that the report comes from the ad appearing
  // on screen and not from the request.
  ads->Rewarded.OnAdDisplayedEvent.Raise(manager->adRewardedUnitId, Info("LocalNet Blue"));
  ASSERT_EQ(analytics->events.size(), 1u);
  const auto& e = analytics->events[0];
  EXPECT_EQ(e.name, "watch_reward_ads");
  ASSERT_EQ(e.parameters.size(), 4u);
  EXPECT_EQ(e.parameters[0].Name, "scenarios");
  // The level travels as an integer while the flags are the strings True and False. std::get
  // throws on any other type, so the type is checked as well.
  EXPECT_EQ(std::get<int64_t>(e.parameters[0].Value), 7);
  EXPECT_EQ(std::get<std::string>(e.parameters[1].Value), "True");
  EXPECT_EQ(e.parameters[2].Name, "internet_available");
  EXPECT_EQ(std::get<std::string>(e.parameters[3].Value), "LocalNet Blue");
  EXPECT_EQ(analytics->properties, (std::vector<std::pair<std::string, std::string>>{{"last_scenarios", "7"}}));
}

// ---- interstitial and banner ---------------------------------------------------------------------

TEST_F(OrloStuffManagerTest, AnInterstitialCallsBackAtOnceWhenShownAndReportsWhenNoneIsReady) {
  Spawn();
  InitializeAds();
  int calls = 0;
  sw::ScopedLogCapture log;
  manager->ShowInterstitialAd([&] { ++calls; });
  EXPECT_TRUE(log.Contains("show_interstitial_ads"));
  // With no ad ready the callback is not run at all, so a caller must not make the game's progress
  // depend on it.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ads->Count("showInterstitial"), 0u);
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "interstitial_ads_impression");
  EXPECT_EQ(std::get<std::string>(analytics->events[0].parameters[1].Value), "False");
  EXPECT_EQ(std::get<std::string>(analytics->events[0].parameters[3].Value), "none");

  ads->interstitialReady = true;
  manager->ShowInterstitialAd([&] { ++calls; });
  EXPECT_EQ(ads->Count("showInterstitial"), 1u);
  // The callback runs inside ShowInterstitialAd and marks the ad as handed over, not as watched.
  EXPECT_EQ(calls, 1) << "before the player closes the ad";
  ads->Interstitial.OnAdDisplayedEvent.Raise(manager->adInterstitialUnitId, Info("LocalNet Red"));
  // The earlier miss is one event; showing and displaying this ad together add just one more.
  ASSERT_EQ(analytics->events.size(), 2u);
  EXPECT_EQ(std::get<std::string>(analytics->events[1].parameters[1].Value), "True");
  EXPECT_EQ(std::get<std::string>(analytics->events[1].parameters[3].Value), "LocalNet Red");
}

TEST_F(OrloStuffManagerTest, WithoutAWalletTheReportIsDroppedQuietly) {
  Spawn(false);
  InitializeAds();
  // Two gaps at once: no callback to run and no wallet to read the level from. The report is
  // dropped and the call returns normally.
  manager->ShowInterstitialAd(nullptr);
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(OrloStuffManagerTest, RevenueOfEveryFormatGoesToAttributionAndItsFailuresAreDropped) {
  Spawn();
  InitializeAds();
  sw::sdk::AdInfo info{"LocalNet Green", 0.0123, "927e31aaaac607ec", "banner"};
  // The same info goes through all three formats, so three revenues prove that each is connected.
  // The fields are then checked on the first, the banner's.
  ads->Banner.OnAdRevenuePaidEvent.Raise(info.AdUnitIdentifier, info);
  ads->Interstitial.OnAdRevenuePaidEvent.Raise(info.AdUnitIdentifier, info);
  ads->Rewarded.OnAdRevenuePaidEvent.Raise(info.AdUnitIdentifier, info);
  ASSERT_EQ(attribution->revenues.size(), 3u);
  const sw::sdk::AdRevenue& r = attribution->revenues[0];
  EXPECT_EQ(r.Source, "applovin_max_sdk");
  EXPECT_EQ(r.Revenue, 0.0123);
  EXPECT_EQ(r.Currency, "USD");
  EXPECT_EQ(r.AdRevenueNetwork, "LocalNet Green");
  EXPECT_EQ(r.AdRevenueUnit, "927e31aaaac607ec");
  EXPECT_EQ(r.AdRevenuePlacement, "banner");
  attribution->throws = true;
  // Raise runs the manager's handler, so an exception from attribution would come out here if the
  // handler let it pass.
  EXPECT_NO_THROW(ads->Rewarded.OnAdRevenuePaidEvent.Raise(info.AdUnitIdentifier, info));
}

TEST_F(OrloStuffManagerTest, ShowBannerShowsTheBannerMadeAtStart) {
  Spawn();
  InitializeAds();
  manager->ShowBannerAD();
  ASSERT_EQ(ads->Count("showBanner"), 1u);
  // The last recorded call is the show, and it must name the unit the manager holds for its
  // banner.
  EXPECT_EQ(ads->calls.back().unit, manager->bannerAdUnitId);
}

// ---- app-open ad ------------------------------------------------------------------------------------

struct AgeCase {
  const char* name;
  // Seconds between the ad's arrival and the player's return to the game.
  double ageS;
  bool shown;
};

class AppOpenAgeTest : public OrloStuffManagerTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AppOpenAgeTest, AnAdYoungerThanFourHoursShowsOnReturningToTheForeground) {
  const AgeCase& c = GetParam();
  Spawn();
  // Answers the request made at start-up and returns the ad, so the test can count how often it is
  // shown.
  auto ad = appOpenSdk->Fill();
  EXPECT_EQ(manager->ad, ad);
  // The arrival is noted in Unix seconds, and the ad's age is later measured from it.
  EXPECT_EQ(manager->loadTime, sw::Clock::UnixSeconds());
  // A single frame as long as the whole age moves the clock on without running hours of frames.
  Step(1, c.ageS);
  sw::ScopedLogCapture log;
  // Going to the background must not show the ad; the count of 1 below belongs to the return
  // alone.
  appStates->changed.Raise(sw::sdk::AppState::Background);
  appStates->changed.Raise(sw::sdk::AppState::Foreground);
  EXPECT_TRUE(log.Contains("App State is Background"));
  EXPECT_TRUE(log.Contains("App State is Foreground"));
  EXPECT_EQ(ad->shows, c.shown ? 1 : 0);
  EXPECT_EQ(log.Contains("Ad no available - trying load again."), !c.shown);
  // Fill used up the start-up request, so a request pending here can only come from the return
  // with a stale ad.
  EXPECT_EQ(appOpenSdk->pending.size(), c.shown ? 0u : 1u) << "a stale ad asks for a fresh one";
}

// The limit is exclusive: 3 h 59 min is 14340 s and still shows, while exactly 4 h, 14400 s,
// counts as stale.
INSTANTIATE_TEST_SUITE_P(Ages, AppOpenAgeTest,
                         ::testing::Values(AgeCase{"ThreeHours59Minutes", 3 * 3600 + 59 * 60, true},
                                           AgeCase{"FourHours", 4 * 3600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrloStuffManagerTest, ReturningWhileAnAppOpenAdIsOnScreenAsksForAnotherWithoutShowingIt) {
  Spawn();
  auto ad = appOpenSdk->Fill();
  sw::ScopedLogCapture log;
  appStates->changed.Raise(sw::sdk::AppState::Foreground);
  ASSERT_EQ(ad->shows, 1);
  // The fake's show does not open anything by itself; this event is what tells the manager that
  // its ad is on screen.
  ad->OnAdFullScreenContentOpened.Raise();
  EXPECT_TRUE(manager->isShowingAd);
  EXPECT_TRUE(log.Contains("Displayed app open ad"));
  appStates->changed.Raise(sw::sdk::AppState::Foreground);
  // Still 1: with isShowingAd set, the return is treated as if no ad were available and only asks
  // for another.
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(log.Contains("Ad no available - trying load again."));
  EXPECT_EQ(appOpenSdk->pending.size(), 1u);
  ad->OnAdImpressionRecorded.Raise();
  ad->OnAdPaid.Raise(sw::sdk::AdValue{"USD", 4200});
  EXPECT_TRUE(log.Contains("Recorded ad impression"));
  EXPECT_TRUE(log.Contains("Received paid event. (currency: USD, value: 4200"));
  // Closing lets go of the used ad, clears the flag and asks for the next one. With the request
  // from the second return still unanswered, 2 are pending.
  ad->OnAdFullScreenContentClosed.Raise();
  EXPECT_TRUE(log.Contains("Closed app open ad"));
  EXPECT_EQ(manager->ad, nullptr);
  EXPECT_FALSE(manager->isShowingAd);
  EXPECT_EQ(appOpenSdk->pending.size(), 2u) << "a new ad after each one";
}

TEST_F(OrloStuffManagerTest, AppOpenFailuresLogTheReason) {
  Spawn();
  sw::ScopedLogCapture log;
  appOpenSdk->Fail("No fill.");
  EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: No fill.)"));
  EXPECT_EQ(manager->ad, nullptr);
  // The failed load left the manager without an ad, so a new request is needed for Fill to answer
  // and ShowAdIfAvailable to present.
  manager->LoadAd();
  auto ad = appOpenSdk->Fill();
  manager->ShowAdIfAvailable();
  ad->OnAdFullScreenContentFailed.Raise(sw::sdk::AdError{"busy"});
  EXPECT_TRUE(log.Contains("Failed to present the ad (reason: busy)"));
  // An ad that could not be presented is dropped like a closed one, and one request is left
  // waiting.
  EXPECT_EQ(manager->ad, nullptr);
  EXPECT_EQ(appOpenSdk->pending.size(), 1u);
}

// ---- dependencies and remote configuration -------------------------------------------------------------

TEST_F(OrloStuffManagerTest, TheDependencyAnswerFromAWorkerIsHandledOnTheMainThread) {
  Spawn();
  // The answer arrives off the main thread. Until the queue is drained, neither the defaults nor
  // the service may have been touched.
  analytics->AnswerFromWorker(sw::sdk::DependencyStatus::Available);
  EXPECT_TRUE(manager->defaults.empty()) << "nothing happens on the worker";
  EXPECT_EQ(analytics->defaultInstanceCalls, 0);
  sw::MainThreadQueue::Get().Drain();
  EXPECT_EQ(analytics->defaultInstanceCalls, 1);
  ASSERT_EQ(manager->defaults.count(OrloStuffManager::kIntervalKey), 1u);
  // The default interval is stored as the integer 120; std::get would throw if it were a double.
  EXPECT_EQ(std::get<int64_t>(manager->defaults[OrloStuffManager::kIntervalKey]), 120);
  // An accepted age of 0 means that no earlier fetch is fresh enough to be reused.
  EXPECT_EQ(analytics->config.fetchAges, (std::vector<double>{0.0})) << "the server is always asked";
  sw::ScopedLogCapture log;
  analytics->messaging_.TokenReceived.Raise("secret-device-token");
  analytics->messaging_.MessageReceived.Raise("news-sender");
  EXPECT_FALSE(log.Contains("secret-device-token"));
  // One line for the token and one for the message: the token's arrival is logged, its value is
  // not.
  EXPECT_EQ(log.sink().entries.size(), 2u);
  EXPECT_TRUE(log.Contains("Received a new message from: news-sender"));
}

TEST_F(OrloStuffManagerTest, MissingDependenciesStopRemoteConfigurationWithAnError) {
  Spawn();
  sw::ScopedLogCapture log;
  analytics->AnswerFromWorker(sw::sdk::DependencyStatus::UnavailableMissing);
  sw::MainThreadQueue::Get().Drain();
  // The log names the status that was returned, and the checks below show that neither defaults
  // nor a fetch followed.
  EXPECT_TRUE(log.Contains("UnavailableMissing"));
  EXPECT_TRUE(manager->defaults.empty());
  EXPECT_TRUE(analytics->config.fetchAges.empty());
  EXPECT_EQ(analytics->defaultInstanceCalls, 0);
}

// The manager on the local analytics platform, its server file in the data folder.
class RemotePeriodTest : public OrloStuffManagerTest {
 protected:
  // Call this before Spawn, because Start already asks the service for its dependencies. Passing
  // null for serverValues writes no server file. Afterwards the fixture's analytics pointer no
  // longer stands for the installed service.
  void UseLocalAnalytics(bool reachable, const char* serverValues) {
    if (serverValues) sw::test::WriteText(sw::sdk::OutsideServicesDir() / "remote_config.json", serverValues);
    sw::sdk::LocalSimulation::Get().settings.remoteConfigReachable = reachable;
    Sdk::Install(std::unique_ptr<sw::sdk::AnalyticsPlatform>(std::make_unique<sw::sdk::LocalAnalytics>()));
  }
  // Runs whole application frames instead of the fixture's Step. The tests below use four, about
  // 0.07 s, enough for the dependency answer, the defaults and the fetch to be handled.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) sw::AppLoop::Frame(1.0 / 60.0);
  }
};

TEST_F(RemotePeriodTest, BeforeAnyDefaultTheServiceAnswersZero) {
  UseLocalAnalytics(true, R"({"show_interstitial_ads_interval_seconds": 45})");
  Spawn();
  // Spawn's single step brings in neither the default 120 nor the server's 45. Callers must cope
  // with 0, which the interstitial cadence takes as an ad at every level end.
  EXPECT_EQ(manager->GetInterstitialADPeriod(), 0.0);
}

TEST_F(RemotePeriodTest, AFetchedValueTakesOverFromTheDefaultOnceHandled) {
  UseLocalAnalytics(true, R"({"show_interstitial_ads_interval_seconds": 45})");
  Spawn();
  sw::ScopedLogCapture log;
  Frames(4);
  // Both values are known by now, and the fetched 45 wins over the default 120.
  EXPECT_EQ(manager->GetInterstitialADPeriod(), 45.0);
  EXPECT_TRUE(log.Contains("[REMOTE CONFIG] Fetch completed"));
}

TEST_F(RemotePeriodTest, AnUnreachableServiceLeavesTheDefault120) {
  UseLocalAnalytics(false, R"({"show_interstitial_ads_interval_seconds": 45})");
  Spawn();
  sw::ScopedLogCapture log;
  Frames(4);
  // The server file holds 45, but the failed fetch must not let it through, so the default stays
  // in force.
  EXPECT_EQ(manager->GetInterstitialADPeriod(), 120.0);
  EXPECT_TRUE(log.Contains("[REMOTE CONFIG] Fetch failed"));
}

// ---- account values -----------------------------------------------------------------------------------

TEST(OrloStuffSettingsTest, TheShippedValuesHaveTheirShapesAndBadOnesAreNamedWithoutTheirValue) {
  const OrloStuffSettings* shipped = sw::Resources::Load<OrloStuffSettings>("Settings/OrloStuffSettings");
  ASSERT_NE(shipped, nullptr);
  // An empty text means that nothing is wrong; otherwise FindDamage names the field.
  EXPECT_EQ(shipped->FindDamage(), "");
  // A copy, since the loaded settings are shared and const. Each case starts from a fresh one, so
  // only a single field is bad at a time.
  OrloStuffSettings bad = *shipped;
  bad.sdkKey = "short-key";
  std::string why = bad.FindDamage();
  EXPECT_NE(why.find("sdkKey"), std::string::npos);
  EXPECT_EQ(why.find("short-key"), std::string::npos);
  bad = *shipped;
  // As long as the lower-case unit id in the revenue test, but written in capitals, which already
  // counts as damage.
  bad.adRewardedUnitId = "0D835C99F3C54234";
  EXPECT_NE(bad.FindDamage().find("adRewardedUnitId"), std::string::npos);
  bad = *shipped;
  bad.appOpenUnitId = "ca-app-pub-123";
  EXPECT_NE(bad.FindDamage().find("appOpenUnitId"), std::string::npos);
}

// The whole manager on the local stand-ins for a minute of play, ads shown
// and closed: none of the account's values reaches the log.
TEST_F(OrloStuffManagerTest, AccountValuesNeverReachTheLog) {
  // Drops the fakes so that the local services take over. The fixture's pointers to fakes must not
  // be used in this test from here on.
  Sdk::Reset();
  auto& s = sw::sdk::LocalSimulation::Get().settings;
  // A fill rate of 1 and a failure rate of 0 take chance out of the loads, so both ads are there
  // when asked for.
  s.fillRate = 1.0f;
  s.loadFailureRate = 0.0f;
  s.interstitialCloseAfterS = 1.0f;
  s.rewardedLengthS = 1.0f;
  // Starts before Spawn, so the lines written during start-up are searched too.
  sw::ScopedLogCapture log;
  Spawn();
  // Twenty frames of 0.05 s make one second; run(1.5) is 30 frames.
  auto run = [](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) sw::AppLoop::Frame(0.05);
  };
  run(5);
  int rewards = 0;
  manager->ShowBannerAD();
  manager->ShowRewardedAd([&] { ++rewards; }, nullptr);
  // Longer than the 1 s set above for the rewarded length, so the reward is earned before the ad
  // is closed.
  run(1.5);
  // The cast is unchecked and relies on the reset at the top having left the local mediation in
  // place.
  auto& local = static_cast<sw::sdk::LocalAdMediation&>(Sdk::AdMediation());
  ASSERT_NE(local.openScreen(), nullptr);
  local.openScreen()->PressClose();
  // Leaves time after the close before the interstitial is asked for.
  run(4);
  manager->ShowInterstitialAd(nullptr);
  run(1.5);
  ASSERT_NE(local.openScreen(), nullptr);
  local.openScreen()->PressClose();
  // Leaving and returning to the application brings the app-open path into the log as well.
  sw::Engine::Get().SendApplicationPause(true);
  sw::Engine::Get().SendApplicationPause(false);
  run(5);
  EXPECT_EQ(rewards, 1);
  // These lines prove that the loading and foreground paths did write to the log, so finding no
  // account value below is not just the result of silence.
  EXPECT_TRUE(log.Contains("OnRewardedAdLoadedEvent"));
  EXPECT_TRUE(log.Contains("App State is Foreground"));

  const OrloStuffSettings* shipped = sw::Resources::Load<OrloStuffSettings>("Settings/OrloStuffSettings");
  ASSERT_NE(shipped, nullptr);
  // Looks for each value anywhere inside each entry, so one embedded in a longer message is found
  // too.
  for (const std::string* secret :
       {&shipped->sdkKey, &shipped->adInterstitialUnitId, &shipped->adRewardedUnitId, &shipped->bannerAdUnitId,
        &shipped->appOpenUnitId, &shipped->levelStartToken, &shipped->levelPassedToken, &shipped->levelFailedToken})
    for (const sw::LogEntry& e : log.sink().entries) EXPECT_EQ(e.text.find(*secret), std::string::npos) << e.text;
}

}  // namespace
