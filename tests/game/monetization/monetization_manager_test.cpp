// The interstitial cadence and the banner, on a fake mediation SDK whose
// readiness the test sets and a remote period it chooses.
#include "game/monetization/monetization_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/sdk/sdk.h"
#include "game/levelflow/game_play_manager.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "tests/game/monetization/fake_sdks.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using sw::sdk::Sdk;

// Remote configuration that answers one period for every key.
struct FixedPeriod : fakes::FakeRemoteConfig {
  double period = 120;
  sw::sdk::ConfigValue GetValue(const std::string&) const override { return {period, sw::sdk::ValueSource::Remote}; }
};

struct PeriodAnalytics : fakes::FakeAnalytics {
  FixedPeriod fixed;
  sw::sdk::RemoteConfig& remoteConfig() override { return fixed; }
};

class MonetizationManagerTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data_.path());
    Sdk::Reset();
    auto m = std::make_unique<fakes::FakeMediation>();
    ads = m.get();
    Sdk::Install(std::move(m));
    Sdk::Install(std::make_unique<fakes::FakeAppOpenSdk>());
    Sdk::Install(std::make_unique<fakes::FakeAppStates>());
    Sdk::Install(std::make_unique<fakes::FakeSocial>());
    Sdk::Install(std::make_unique<fakes::FakeAttribution>());
    auto a = std::make_unique<PeriodAnalytics>();
    analytics = a.get();
    Sdk::Install(std::move(a));

    sw::GameObject* go = sw::GameObject::Create("Managers");
    flow = go->AddComponent<GamePlayManager>();
    go->AddComponent<fakes::WalletHolder>();
    go->AddComponent<OrloStuffManager>();
    cadence = go->AddComponent<MonetizationManager>();
    cadence->Initialize();
    ads->interstitialReady = true;
  }
  void TearDown() override {
    EngineTest::TearDown();
    Sdk::Reset();
    sw::Paths::SetDataDir({});
  }
  // One frame of `seconds`: the real clock moves on by that much.
  void Wait(double seconds) { Step(1, seconds); }
  size_t Shown() const { return ads->Count("showInterstitial"); }

  sw::test::TempFolder data_;
  fakes::FakeMediation* ads = nullptr;
  PeriodAnalytics* analytics = nullptr;
  GamePlayManager* flow = nullptr;
  MonetizationManager* cadence = nullptr;
};

TEST_F(MonetizationManagerTest, TheFirstLevelEndShowsOneThenOnlyAfterThePeriodHasPassed) {
  Wait(10);
  flow->OnLvlSuccess.Raise(1);  // 10 s after start: the first one always shows
  EXPECT_EQ(Shown(), 1u);
  EXPECT_TRUE(cadence->WasFirstInterstitialAD());
  double first = cadence->LastInterstitialADShowTimeStampS();
  Wait(60);
  flow->OnLvlFailed.Raise();  // 60 s later: too soon, failure or not
  EXPECT_EQ(Shown(), 1u);
  EXPECT_EQ(cadence->LastInterstitialADShowTimeStampS(), first);
  Wait(60);
  flow->OnLvlFailed.Raise();  // 120 s after the first: equal counts as passed
  EXPECT_EQ(Shown(), 2u);
  EXPECT_DOUBLE_EQ(cadence->InterstitialPeriodS(), 120);
}

TEST_F(MonetizationManagerTest, ALevelEndWithNoAdReadyChangesNothingSoTheNextOneAsksAgain) {
  ads->interstitialReady = false;
  double start = cadence->LastInterstitialADShowTimeStampS();
  Wait(5);
  flow->OnLvlSuccess.Raise(1);
  EXPECT_EQ(Shown(), 0u);
  EXPECT_FALSE(cadence->WasFirstInterstitialAD());
  EXPECT_EQ(cadence->LastInterstitialADShowTimeStampS(), start);
  ads->interstitialReady = true;
  Wait(2);  // seconds later
  flow->OnLvlFailed.Raise();
  EXPECT_EQ(Shown(), 1u);
}

TEST_F(MonetizationManagerTest, APeriodOfZeroOrBelowShowsOneAtEveryLevelEnd) {
  for (double period : {0.0, -5.0}) {
    analytics->fixed.period = period;
    size_t before = Shown();
    for (int i = 0; i < 3; ++i) {
      Wait(0.5);
      flow->OnLvlSuccess.Raise(1);
    }
    EXPECT_EQ(Shown() - before, 3u) << "period " << period;
  }
}

TEST_F(MonetizationManagerTest, TheBannerIsAskedForOnceAfterItsDelayInGameTime) {
  Step(1);                    // Start: the banner routine begins
  sw::Time::SetTimeScale(0);  // paused: game time stands still
  for (int i = 0; i < 10; ++i) Step(1, 1.0);
  EXPECT_EQ(ads->Count("showBanner"), 0u);
  sw::Time::SetTimeScale(1);
  for (int i = 0; i < 4 * 60; ++i) Step(1);
  EXPECT_EQ(ads->Count("showBanner"), 1u);
  for (int i = 0; i < 4 * 60; ++i) Step(1);
  EXPECT_EQ(ads->Count("showBanner"), 1u) << "never asked again";
}

}  // namespace
