/*
 * Exercises the local ads, remote configuration, analytics and attribution through their SDK
 * interfaces and checks the events, values and files that a game would get from them. The
 * mediation tests install the local ads, initialise them, load and show a unit, and count events
 * while frames pass. Those frames go through AppLoop::Frame, because answers also arrive by the
 * main-thread queue and not by the engine alone. Remote configuration and the dependency check
 * answer from a worker thread, so the tests wait for that worker before they read a result. The
 * shared LocalSimulation settings fix delays and failure rates, and a temporary data folder keeps
 * the files of one test away from the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/paths.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/local_simulation.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using sw::sdk::AdsMode;
using sw::sdk::LocalSimulation;
using sw::sdk::Sdk;

constexpr char kUnit[] = "0123456789abcdef";

class LocalServicesTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The data folder is moved before the SDK is reset, so that services made from here on read
    // and write in the temporary folder.
    sw::Paths::SetDataDir(data_.path());
    Sdk::Reset();
    // Predictable ads: always filled, one second to load, no display failures.
    auto& s = LocalSimulation::Get().settings;
    s.loadFailureRate = 0.0f;
    s.fillRate = 1.0f;
    s.displayFailureRate = 0.0f;
    // Equal bounds take the chance out of the delay: a load answers after one second, and the
    // tests wait 1.1 s for it.
    s.loadDelayMinS = s.loadDelayMaxS = 1.0f;
    s.sdkInitDelayS = 0.5f;
    LocalSimulation::Get().mode = AdsMode::Live;
  }
  // Undoes SetUp in reverse. The temporary folder is a member and so still exists while the
  // services shut down.
  void TearDown() override {
    Sdk::Reset();
    sw::Paths::SetDataDir({});
    EngineTest::TearDown();
  }
  // One frame as the app runs it: the main-thread queue, then the engine.
  static void Frames(int n, double dt = 0.05) {
    for (int i = 0; i < n; ++i) sw::AppLoop::Frame(dt);
  }
  // Adding 0.5 rounds to the nearest frame count, so 1.1 s at 0.05 s is 22 frames even if the
  // division comes out a hair below 22.
  static void Seconds(double s, double dt = 0.05) { Frames(static_cast<int>(s / dt + 0.5), dt); }

  // Defaults of {interval: 120}, then a fetch, waited for on the worker: the
  // fetch's answer, or none when no answer came.
  static std::optional<bool> FetchWithDefaults(sw::sdk::LocalRemoteConfig& config) {
    std::optional<bool> answer;
    // The fetch is asked for in the callback of the defaults, so the defaults are in place before
    // any answer. Both lambdas write to locals of this function, which is why it may not return
    // before the worker is done.
    config.SetDefaultsAsync({{"interval", int64_t{120}}},
                            [&] { config.FetchAsync(0.0, [&](bool success) { answer = success; }); });
    sw::sdk::SdkScheduler::Get().WaitForWorker();  // a blocked read would hang here
    return answer;
  }

  // Installs and initialises the local mediation. The SDK takes ownership, so the plain pointer is
  // taken before the move, and the returned reference is good only until the SDK is reset or given
  // another mediation.
  sw::sdk::LocalAdMediation& Mediation() {
    auto owned = std::make_unique<sw::sdk::LocalAdMediation>();
    auto* raw = owned.get();
    Sdk::Install(std::move(owned));
    raw->InitializeSdk();
    // 0.6 s is just over the 0.5 s initialisation delay set in SetUp.
    Seconds(0.6);
    EXPECT_TRUE(raw->IsInitialized());
    return *raw;
  }

  sw::test::TempFolder data_;
};

// ---- full-screen ads on screen -----------------------------------------------------

struct RewardedCase {
  // Used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest demands.
  const char* name;
  double closeAtS;  // seconds after the ad appeared
  bool closes;      // the close is accepted at that moment
  bool rewarded;
};

class RewardedScreenTest : public LocalServicesTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedScreenTest, PaysOnlyWhenWatchedToTheEnd) {
  const RewardedCase& c = GetParam();
  auto& ads = Mediation();
  // With a length of 10 s and a skip after 3 s, closing at 1 s is refused, closing at 4 s works
  // but pays nothing, and closing at 10.5 s comes after the reward.
  LocalSimulation::Get().settings.rewardedLengthS = 10.0f;
  LocalSimulation::Get().settings.rewardedSkipAfterS = 3.0f;
  int rewards = 0, hidden = 0, displayed = 0;
  auto r =
      ads.Rewarded.OnAdReceivedRewardEvent.Subscribe([&](std::string, sw::sdk::Reward, sw::sdk::AdInfo) { ++rewards; });
  auto h = ads.Rewarded.OnAdHiddenEvent.Subscribe([&](std::string, sw::sdk::AdInfo) { ++hidden; });
  auto d = ads.Rewarded.OnAdDisplayedEvent.Subscribe([&](std::string, sw::sdk::AdInfo) { ++displayed; });
  ads.LoadRewardedAd(kUnit);
  Seconds(1.1);
  ASSERT_TRUE(ads.IsRewardedAdReady(kUnit));
  ads.ShowRewardedAd(kUnit, "", "");
  sw::sdk::AdScreen* screen = ads.openScreen();
  ASSERT_NE(screen, nullptr);
  // Showing uses up the loaded ad, so the unit must be loaded again before the next show.
  EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
  EXPECT_EQ(sw::Time::timeScale(), 0.0f) << "the game stands still under the ad";
  // The game's time scale is 0 under the ad, so the ad has to count these seconds in real time.
  Seconds(c.closeAtS);
  EXPECT_EQ(displayed, 1);
  // Checked before the close is pressed: the reward is paid for reaching the end, and the same
  // check after the close shows that it is paid once.
  EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
  // From here on screen may be gone, so the test asks the mediation for its open screen and does
  // not touch this pointer again.
  screen->PressClose();
  Frames(2);
  EXPECT_EQ(ads.openScreen() != nullptr, !c.closes);
  EXPECT_EQ(hidden, c.closes ? 1 : 0);
  EXPECT_EQ(rewards, c.rewarded ? 1 : 0) << "closing never pays on its own";
  // Where the close was refused the ad is still up and the scale is still 0, so this holds for the
  // closing cases only.
  if (c.closes) { EXPECT_EQ(sw::Time::timeScale(), 1.0f) << "the game runs again after the ad"; }
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedScreenTest,
                         ::testing::Values(RewardedCase{"CloseRefusedBeforeTheSkip", 1.0, false, false},
                                           RewardedCase{"EarlyCloseAfterTheSkipPaysNothing", 4.0, true, false},
                                           RewardedCase{"WatchedToTheEndPaysOnce", 10.5, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalServicesTest, InterstitialClosesOnlyAfterItsCountdownAndPaysRevenue) {
  auto& ads = Mediation();
  LocalSimulation::Get().settings.interstitialCloseAfterS = 5.0f;
  std::vector<double> revenue;
  int hidden = 0;
  auto p = ads.Interstitial.OnAdRevenuePaidEvent.Subscribe(
      [&](std::string, sw::sdk::AdInfo info) { revenue.push_back(info.Revenue); });
  auto h = ads.Interstitial.OnAdHiddenEvent.Subscribe([&](std::string, sw::sdk::AdInfo) { ++hidden; });
  ads.LoadInterstitial(kUnit);
  Seconds(1.1);
  ads.ShowInterstitial(kUnit, "", "");
  sw::sdk::AdScreen* screen = ads.openScreen();
  ASSERT_NE(screen, nullptr);
  Seconds(2.0);
  EXPECT_FALSE(screen->canClose());
  EXPECT_FALSE(screen->closeButton()->gameObject()->activeSelf());
  // The button is hidden during the countdown; a click sent to it all the same must not close the
  // ad.
  screen->closeButton()->Click();
  Frames(1);
  EXPECT_EQ(hidden, 0);
  // With the 2.0 s and the one frame before, this makes 5.25 s, just past the five-second
  // countdown.
  Seconds(3.2);
  ASSERT_TRUE(screen->canClose());
  screen->closeButton()->Click();
  Frames(2);
  EXPECT_EQ(hidden, 1);
  ASSERT_EQ(revenue.size(), 1u);
  // The amount is drawn between two limits in the settings, so only the range can be checked and
  // not a value.
  EXPECT_GE(revenue[0], LocalSimulation::Get().settings.revenueMinUsd);
  EXPECT_LE(revenue[0], LocalSimulation::Get().settings.revenueMaxUsd);
}

TEST_F(LocalServicesTest, ShowingWithoutALoadedAdFailsToDisplay) {
  auto& ads = Mediation();
  std::vector<int> codes;
  auto f = ads.Interstitial.OnAdDisplayFailedEvent.Subscribe(
      [&](std::string, sw::sdk::ErrorInfo e, sw::sdk::AdInfo) { codes.push_back(e.Code); });
  ads.ShowInterstitial(kUnit, "", "");
  EXPECT_TRUE(codes.empty()) << "never inside the call";
  // The failure is raised in the next frame, so the code that called Show has finished before its
  // handler runs.
  Frames(1);
  EXPECT_EQ(codes, (std::vector<int>{-23}));
  EXPECT_EQ(ads.openScreen(), nullptr);
}

TEST_F(LocalServicesTest, LoadsBeforeTheSdkIsInitialisedFail) {
  // Installed by hand because Mediation() would initialise it. The reference stays good after the
  // move, which hands over the pointer and leaves the object where it is.
  auto owned = std::make_unique<sw::sdk::LocalAdMediation>();
  auto& ads = *owned;
  Sdk::Install(std::move(owned));
  std::vector<int> codes;
  auto f =
      ads.Rewarded.OnAdLoadFailedEvent.Subscribe([&](std::string, sw::sdk::ErrorInfo e) { codes.push_back(e.Code); });
  ads.LoadRewardedAd(kUnit);
  // Much shorter than the one-second load delay: a load without initialisation is refused without
  // waiting for it.
  Seconds(0.2);
  EXPECT_EQ(codes, (std::vector<int>{-5}));
}

// ---- modes ---------------------------------------------------------------------------

TEST_F(LocalServicesTest, ReadyModeHasAnAdAtOnceAndPaysARewardWithoutAScreen) {
  auto& ads = Mediation();
  Sdk::SetAdsMode(AdsMode::Ready);
  int rewards = 0, hidden = 0;
  auto r =
      ads.Rewarded.OnAdReceivedRewardEvent.Subscribe([&](std::string, sw::sdk::Reward, sw::sdk::AdInfo) { ++rewards; });
  auto h = ads.Rewarded.OnAdHiddenEvent.Subscribe([&](std::string, sw::sdk::AdInfo) { ++hidden; });
  ads.LoadRewardedAd(kUnit);
  // No frame has run since the load, so in this mode the ad is there as soon as the call returns.
  EXPECT_TRUE(ads.IsRewardedAdReady(kUnit));
  ads.ShowRewardedAd(kUnit, "", "");
  EXPECT_EQ(ads.openScreen(), nullptr);
  // Only the screen is left out; the reward and the hidden event still arrive a frame later, as
  // handlers expect.
  Frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(LocalServicesTest, NoneModeNeverFillsAnAd) {
  auto& ads = Mediation();
  Sdk::SetAdsMode(AdsMode::None);
  std::vector<int> codes;
  auto f = ads.Interstitial.OnAdLoadFailedEvent.Subscribe(
      [&](std::string, sw::sdk::ErrorInfo e) { codes.push_back(e.Code); });
  for (int i = 0; i < 3; ++i) {
    ads.LoadInterstitial(kUnit);
    // Each load gets its answer before the next is asked for, which gives one code per load.
    Seconds(1.1);
  }
  EXPECT_EQ(codes, (std::vector<int>{204, 204, 204}));
  EXPECT_FALSE(ads.IsInterstitialReady(kUnit));
}

// The outcomes of twenty loads at a 50 % fill rate, for one seed.
std::vector<int> LoadOutcomes(uint64_t seed) {
  sw::EngineConfig config;
  config.seed = seed;
  // The engine is reset with the seed before the SDK, so that every run starts from the same
  // random state. This also drops the settings made in SetUp, which is why they are all set again
  // below.
  sw::Engine::Get().Reset(config);
  Sdk::Reset();
  auto& s = LocalSimulation::Get().settings;
  s.fillRate = 0.5f;
  s.loadFailureRate = 0.2f;
  s.loadDelayMinS = 0.5f;
  s.loadDelayMaxS = 2.0f;
  s.sdkInitDelayS = 0.0f;
  LocalSimulation::Get().mode = AdsMode::Live;
  auto& ads = Sdk::AdMediation();
  std::vector<int> outcomes;
  // A loaded ad is noted as 0 and a failure as its error code, so two runs can be compared as
  // plain lists.
  auto ok = ads.Interstitial.OnAdLoadedEvent.Subscribe([&](std::string, sw::sdk::AdInfo) { outcomes.push_back(0); });
  auto bad = ads.Interstitial.OnAdLoadFailedEvent.Subscribe(
      [&](std::string, sw::sdk::ErrorInfo e) { outcomes.push_back(e.Code); });
  ads.InitializeSdk();
  sw::AppLoop::Frame(0.05);
  for (int i = 0; i < 20; ++i) {
    ads.LoadInterstitial(kUnit);
    // Waits until load i has added its entry. 50 frames are 2.5 s, more than the longest delay of
    // 2 s, so the limit only matters if no answer comes at all.
    for (int f = 0; f < 50 && static_cast<int>(outcomes.size()) <= i; ++f) sw::AppLoop::Frame(0.05);
    if (ads.IsInterstitialReady(kUnit)) ads.ShowInterstitial(kUnit, "", "");  // frees the unit for the next load
    // The mediation is reached through its general interface, and only the local one has a screen
    // that must be closed before the next load.
    if (auto* local = dynamic_cast<sw::sdk::LocalAdMediation*>(&ads); local && local->openScreen()) {
      // One six-second frame lets the ad's countdown pass without running many short ones.
      sw::AppLoop::Frame(6.0);
      local->openScreen()->PressClose();
      sw::AppLoop::Frame(0.05);
    }
  }
  return outcomes;
}

TEST_F(LocalServicesTest, TheSameSeedGivesTheSameAds) {
  std::vector<int> first = LoadOutcomes(11);
  std::vector<int> again = LoadOutcomes(11);
  std::vector<int> other = LoadOutcomes(12);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  // Both outcomes must occur among the twenty; a run of nothing but loads or nothing but failures
  // would make the comparison of seeds say little.
  EXPECT_NE(std::count(first.begin(), first.end(), 0), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), 0), 20);
}

// ---- banner --------------------------------------------------------------------------

TEST_F(LocalServicesTest, TheBannerIsAHiddenStripUntilShownAndPaysWhenSeen) {
  auto& ads = Mediation();
  int paid = 0;
  auto p = ads.Banner.OnAdRevenuePaidEvent.Subscribe([&](std::string, sw::sdk::AdInfo) { ++paid; });
  ads.CreateBanner(kUnit, sw::sdk::BannerPosition::BottomCenter);
  ads.SetBannerBackgroundColor(kUnit, sw::Color(0, 0, 0, 0));
  sw::sdk::BannerView* banner = ads.banner(kUnit);
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->visible());
  // Nothing but CreateBanner was called, so creating the banner also starts its first load.
  Seconds(1.1);
  EXPECT_TRUE(banner->hasCreative());
  EXPECT_EQ(paid, 0) << "a hidden banner earns nothing";
  ads.ShowBanner(kUnit);
  // The creative has been waiting since the load, so the first frame in sight is enough to pay for
  // it.
  Frames(1);
  EXPECT_TRUE(banner->visible());
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(sw::Time::timeScale(), 1.0f) << "a banner never pauses the game";
}

// ---- app-open ads and app state -------------------------------------------------------

TEST_F(LocalServicesTest, AnAppOpenAdLoadsShowsAndCloses) {
  Sdk::Install(std::make_unique<sw::sdk::LocalAppOpenAdSdk>());
  std::shared_ptr<sw::sdk::AppOpenAd> ad;
  Sdk::AppOpenAds().Load("ca-app-pub-1/2", sw::sdk::ScreenOrientation::Portrait, sw::sdk::AdRequest::Default(),
                         [&](std::shared_ptr<sw::sdk::AppOpenAd> a, std::optional<sw::sdk::AdError>) { ad = a; });
  EXPECT_EQ(ad, nullptr);
  Seconds(1.1);
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> events;
  auto c1 = ad->OnAdFullScreenContentOpened.Subscribe([&] { events.push_back("opened"); });
  auto c2 = ad->OnAdImpressionRecorded.Subscribe([&] { events.push_back("impression"); });
  auto c3 = ad->OnAdPaid.Subscribe([&](sw::sdk::AdValue v) { events.push_back("paid " + v.CurrencyCode); });
  // This handler lets go of the ad while the ad is still raising the event, so the ad has to keep
  // itself alive until the call returns.
  auto c4 = ad->OnAdFullScreenContentClosed.Subscribe([&] {
    events.push_back("closed");
    ad.reset();
  });
  ad->Show();
  // The cast is valid because the local app-open SDK was installed above; the public interface
  // does not offer the screen.
  auto* screen = static_cast<sw::sdk::LocalAppOpenAd*>(ad.get())->openScreen();
  ASSERT_NE(screen, nullptr);
  Seconds(2.1);
  screen->PressClose();
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD", "closed"}));
  EXPECT_EQ(ad, nullptr) << "the handler may drop the last reference while the ad raises";
}

TEST_F(LocalServicesTest, TheAppStateFollowsTheApplicationsPause) {
  std::vector<sw::sdk::AppState> states;
  auto c = Sdk::AppStates().AppStateChanged().Subscribe([&](sw::sdk::AppState s) { states.push_back(s); });
  Frames(1);  // the listener has started, as it long has in a running game
  sw::Engine::Get().SendApplicationPause(true);
  sw::Engine::Get().SendApplicationPause(false);
  // No frame has run since the two calls, so the states are reported inside SendApplicationPause
  // and in its order.
  EXPECT_EQ(states, (std::vector<sw::sdk::AppState>{sw::sdk::AppState::Background, sw::sdk::AppState::Foreground}));
  EXPECT_STREQ(sw::sdk::AppStateName(sw::sdk::AppState::Foreground), "Foreground");
}

// ---- analytics, remote configuration, attribution -----------------------------------------

TEST_F(LocalServicesTest, RemoteValuesComeFromTheServerFileOnlyOnceFetchedAndActivated) {
  // This file plays the part of the server: what it holds reaches the game only through a fetch
  // followed by Activate.
  sw::test::WriteText(sw::sdk::OutsideServicesDir() / "remote_config.json", R"({"interval": 45, "name": "x"})");
  sw::sdk::LocalRemoteConfig config;
  // With neither a default nor a fetched value the source is Static and the number is 0.
  EXPECT_EQ(config.GetValue("interval").Source, sw::sdk::ValueSource::Static);
  EXPECT_EQ(config.GetValue("interval").DoubleValue, 0.0);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id answeredOn;
  bool fetched = false;
  config.SetDefaultsAsync({{"interval", int64_t{120}}}, [&] {
    config.FetchAsync(0.0, [&](bool ok) {
      fetched = ok;
      answeredOn = std::this_thread::get_id();
    });
  });
  // The callbacks write to locals from the worker thread. Waiting here is what makes it right to
  // read them afterwards.
  sw::sdk::SdkScheduler::Get().WaitForWorker();
  EXPECT_TRUE(fetched);
  EXPECT_NE(answeredOn, mainThread) << "the fetch runs on the worker";
  EXPECT_EQ(config.GetValue("interval").DoubleValue, 120.0) << "fetched is not yet active";
  // Activate moves the fetched values into use, so interval goes from its default of 120 to 45. It
  // returns true only when there was something new, hence the false at the end.
  EXPECT_TRUE(config.Activate());
  EXPECT_EQ(config.GetValue("interval").DoubleValue, 45.0);
  EXPECT_EQ(config.GetValue("interval").Source, sw::sdk::ValueSource::Remote);
  EXPECT_EQ(config.GetValue("name").DoubleValue, 0.0) << "a text that is no number reads 0";
  EXPECT_FALSE(config.Activate()) << "nothing new to activate";
}

TEST_F(LocalServicesTest, AnUnreachableServerLeavesTheDefaults) {
  LocalSimulation::Get().settings.remoteConfigReachable = false;
  sw::sdk::LocalRemoteConfig config;
  const std::optional<bool> fetched = FetchWithDefaults(config);
  // A failed fetch still has to answer: no value would mean that the callback never came, false
  // means that it reported the failure.
  ASSERT_TRUE(fetched.has_value());
  EXPECT_FALSE(*fetched);
  EXPECT_FALSE(config.Activate());
  EXPECT_EQ(config.GetValue("interval").DoubleValue, 120.0);
  EXPECT_EQ(config.GetValue("interval").Source, sw::sdk::ValueSource::Default);
  EXPECT_NE(config.LastFetchError().find("cannot be reached"), std::string::npos);
}

TEST_F(LocalServicesTest, AServerFileThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
  const std::filesystem::path file = sw::sdk::OutsideServicesDir() / "remote_config.json";
  // Neither mkfifo nor create_symlink makes missing parent folders.
  std::filesystem::create_directories(file.parent_path());
  struct Case {
    const char* name;
    // Puts the unsuitable file in place. Opening a pipe that has no writer blocks, and /dev/zero
    // never ends, so these two must be refused by their kind before anything is read.
    std::function<void()> make;
    const char* problem;
  };
  const Case cases[] = {
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "not a regular file"},
      {"too large",
       [&] {
         // The padding alone is as long as the limit, so the whole text is over it. It is valid
         // JSON with an interval of 45, so only the size can be the reason for the refusal.
         sw::test::WriteText(file, "{\"interval\": 45, \"pad\": \"" +
                                       std::string(sw::sdk::LocalRemoteConfig::kMaxServerFileBytes, 'x') + "\"}");
       },
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the case before must go first, since mkfifo and create_symlink fail when the
    // path exists.
    std::filesystem::remove(file);
    c.make();
    sw::sdk::LocalRemoteConfig config;
    const std::optional<bool> fetched = FetchWithDefaults(config);
    ASSERT_TRUE(fetched.has_value());
    EXPECT_FALSE(*fetched);
    EXPECT_NE(config.LastFetchError().find(c.problem), std::string::npos) << config.LastFetchError();
    EXPECT_FALSE(config.Activate());
    EXPECT_EQ(config.GetValue("interval").DoubleValue, 120.0) << "the defaults stay";
  }
  // Leaves neither a pipe nor a link behind in the temporary folder.
  std::filesystem::remove(file);
}

TEST_F(LocalServicesTest, TheDependencyCheckAnswersAsConfiguredOffTheMainThread) {
  for (auto [name, expected] : {std::pair{"Available", sw::sdk::DependencyStatus::Available},
                                std::pair{"UnavailableMissing", sw::sdk::DependencyStatus::UnavailableMissing}}) {
    // Each round starts with fresh services, so that the status set next is the one the check
    // reads.
    Sdk::Reset();
    LocalSimulation::Get().settings.dependencyStatus = name;
    std::optional<sw::sdk::DependencyStatus> answer;
    std::thread::id on;
    Sdk::Analytics().CheckAndFixDependenciesAsync([&](sw::sdk::DependencyStatus s) {
      answer = s;
      on = std::this_thread::get_id();
    });
    // The callback refers to locals of this round, so the round may not end before the worker has
    // called it.
    sw::sdk::SdkScheduler::Get().WaitForWorker();
    ASSERT_TRUE(answer.has_value()) << name;
    EXPECT_EQ(*answer, expected) << name;
    EXPECT_NE(on, std::this_thread::get_id());
  }
}

TEST_F(LocalServicesTest, WithoutAWorkerThreadTheAnswersComeOnTheMainThreadAFrameLater) {
  // A browser page without threads: the jobs queue up for the main thread.
  auto& scheduler = sw::sdk::SdkScheduler::Get();
  // The scheduler is shared by all tests, so the switch is turned back before the first ASSERT,
  // which could leave the test early.
  scheduler.SetWorkerThread(false);
  sw::test::WriteText(sw::sdk::OutsideServicesDir() / "remote_config.json", R"({"interval": 45})");
  sw::sdk::LocalRemoteConfig config;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::optional<bool> fetched;
  std::optional<sw::sdk::DependencyStatus> dependencies;
  std::vector<std::thread::id> answeredOn;
  config.SetDefaultsAsync({{"interval", int64_t{120}}}, [&] {
    config.FetchAsync(0.0, [&](bool ok) {
      fetched = ok;
      answeredOn.push_back(std::this_thread::get_id());
    });
  });
  Sdk::Analytics().CheckAndFixDependenciesAsync([&](sw::sdk::DependencyStatus s) {
    dependencies = s;
    answeredOn.push_back(std::this_thread::get_id());
  });
  EXPECT_FALSE(fetched.has_value()) << "no answer inside the call that asked";
  EXPECT_FALSE(dependencies.has_value());
  // The fetch is asked for from within a queued job, so its own job joins the queue later than the
  // others; two frames leave time for both.
  Frames(2);
  scheduler.SetWorkerThread(true);
  ASSERT_TRUE(fetched.has_value()) << "the frames ran the queued jobs, also the one a job posted";
  EXPECT_TRUE(*fetched);
  ASSERT_TRUE(dependencies.has_value());
  EXPECT_EQ(*dependencies, sw::sdk::DependencyStatus::Available);
  // All answers came while the frames ran, so they carry the main thread's id.
  for (std::thread::id on : answeredOn) EXPECT_EQ(on, mainThread);
  EXPECT_TRUE(config.Activate());
  EXPECT_EQ(config.GetValue("interval").DoubleValue, 45.0);
}

TEST_F(LocalServicesTest, AnalyticsAndAttributionWriteOneJsonLinePerCall) {
  auto& analytics = Sdk::Analytics();
  // One parameter of each kind, whole number, text and fraction, to show that each keeps its type
  // in the file.
  analytics.LogEvent("watch_reward_ads", {{"scenarios", int64_t{3}}, {"has_video", std::string("True")}, {"x", 0.5}});
  analytics.SetUserProperty("last_scenarios", "3");
  sw::sdk::AdRevenue revenue("applovin_max_sdk");
  revenue.SetRevenue(0.01, "USD");
  revenue.AdRevenueNetwork = "LocalNet Green";
  Sdk::Attribution().TrackAdRevenue(revenue);
  Sdk::Attribution().TrackEvent("abc123");

  auto lines = [](const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(sw::test::ReadText(file));
    // Each line is parsed by itself, and a line that is not complete JSON throws and fails the
    // test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  };
  auto a = lines(sw::sdk::OutsideServicesDir() / "analytics.jsonl");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0]["event"], "watch_reward_ads");
  EXPECT_EQ(a[0]["parameters"]["scenarios"], 3);
  EXPECT_EQ(a[0]["parameters"]["has_video"], "True");
  EXPECT_EQ(a[0]["parameters"]["x"], 0.5);
  // The order is checked on the raw text because nlohmann::json sorts an object's keys when it
  // parses.
  const std::string first = sw::test::ReadText(sw::sdk::OutsideServicesDir() / "analytics.jsonl");
  EXPECT_NE(first.find(R"("parameters":{"scenarios":3,"has_video":"True","x":0.5})"), std::string::npos)
      << "the parameters in the order they were given: " << first;
  EXPECT_EQ(a[1]["property"], "last_scenarios");
  EXPECT_EQ(a[1]["value"], "3");
  auto t = lines(sw::sdk::OutsideServicesDir() / "attribution.jsonl");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0]["adRevenue"]["source"], "applovin_max_sdk");
  EXPECT_EQ(t[0]["adRevenue"]["currency"], "USD");
  EXPECT_EQ(t[0]["adRevenue"]["network"], "LocalNet Green");
  EXPECT_EQ(t[1]["event"], "abc123");
}

TEST_F(LocalServicesTest, ABrokenSettingsValueIsRefusedWithItsField) {
  sw::sdk::OutsideServicesSettings s;
  // An empty text means that nothing is wrong, so the built-in defaults must pass their own check.
  EXPECT_EQ(s.FindDamage(), "");
  s.fillRate = 1.5f;
  EXPECT_NE(s.FindDamage().find("fillRate"), std::string::npos);
  // Back to the defaults, so that only one field is damaged at a time and the message must name
  // that one.
  s = {};
  s.adsMode = "sometimes";
  EXPECT_NE(s.FindDamage().find("adsMode"), std::string::npos);
  // Left without a value, so it may be read only after ParseAdsMode has returned true.
  sw::sdk::AdsMode mode;
  EXPECT_TRUE(sw::sdk::ParseAdsMode("ready", mode));
  EXPECT_EQ(mode, AdsMode::Ready);
  // Mode names are matched with their case, so only the lower-case spelling is accepted.
  EXPECT_FALSE(sw::sdk::ParseAdsMode("Ready", mode));
}

}  // namespace
