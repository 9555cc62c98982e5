/*
 * Runs the game's ads, remote configuration and event reports on top of the SDK wrappers. Awake
 * copies the ids from the settings asset, then Start brings the services up once, and their
 * callbacks drive the rest. Interstitial and rewarded ads go round a loop of load, show, close and
 * load again, with failed loads retried after a growing delay; the app-open ad is tried on each
 * return to the foreground. Subscriptions live in connections_ and adConnections_ until OnDisable,
 * while one-off callbacks hold a sw::Ref and test it before use.
 */
#include "game/monetization/orlo_stuff_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/sdk/attribution_sdk.h"
#include "engine/sdk/sdk.h"
#include "game/localization/language_manager.h"
#include "game/localization/text_keys.h"
#include "game/monetization/orlo_stuff_settings.h"
#include "game/progress/wallet_owner.h"
#include "game/services/android_utils.h"
#include "game/util/utils_format.h"

using sw::sdk::Sdk;

namespace {

// Log colours: green for success, yellow for a fallback, red for a failure.
constexpr sw::Color kGreen = sw::Color::FromHex(0x00FF00);
constexpr sw::Color kYellow = sw::Color::FromHex(0xFFFF00);
constexpr sw::Color kRed = sw::Color::FromHex(0xFF0000);

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Retries of a load wait on the real clock: a game paused under another
// screen still gets its next ad.
sw::Routine LoadAfter(sw::Ref<OrloStuffManager> manager, double delayS, std::function<void(OrloStuffManager&)> load) {
  co_await sw::WaitRealSeconds(static_cast<float>(delayS));
  // The manager may be gone when the wait ends, so the reference is tested here and not before the
  // wait.
  if (manager) load(*manager);
}

}  // namespace

// Doubles the wait with each failure in a row, up to the cap of kMaxRetryExponent. The handlers
// count the failure first, so the first retry waits 2 s and the third 8 s, if the cap allows. An
// attempt of zero or less gives 1 s.
double OrloStuffManager::RetryDelayS(int attempt) {
  return std::pow(2.0, std::min(kMaxRetryExponent, std::max(0, attempt)));
}

// The ids have to be in place before Start hands them to the SDKs. When the asset cannot be
// loaded, the members keep the values they had.
void OrloStuffManager::Awake() {
  ManagerSingletonBase::Awake();
  if (const OrloStuffSettings* settings = sw::Resources::Load<OrloStuffSettings>("Settings/OrloStuffSettings")) {
    sdkKey_ = settings->sdkKey;
    adInterstitialUnitId = settings->adInterstitialUnitId;
    adRewardedUnitId = settings->adRewardedUnitId;
    bannerAdUnitId = settings->bannerAdUnitId;
    AD_APPOPEN_UNIT_ID = settings->appOpenUnitId;
    levelStartToken_ = settings->levelStartToken;
    levelPassedToken_ = settings->levelPassedToken;
    levelFailedToken_ = settings->levelFailedToken;
  }
}

void OrloStuffManager::Start() {
  ManagerSingletonBase::Start();
  StartServices();
}

// Many handlers capture a plain `this`; clearing both lists disconnects them, so these events
// cannot reach a manager that is switched off.
void OrloStuffManager::OnDisable() {
  ManagerSingletonBase::OnDisable();
  connections_.clear();
  adConnections_.clear();
}

// ---- start-up ----------------------------------------------------------------------------

void OrloStuffManager::StartServices() {
  // A second pass would subscribe the same handlers again, and each event would then be handled
  // twice.
  if (started_) return;
  started_ = true;
  sw::Ref<OrloStuffManager> self(this);

  // 1. The analytics platform's dependencies; the answer comes back on the main thread.
  Sdk::Analytics().CheckAndFixDependenciesAsync([self](sw::sdk::DependencyStatus status) {
    // This callback may run on another thread, so it only passes the status along; `self` is
    // tested once the posted call runs.
    sw::MainThreadQueue::Get().Post([self, status] {
      if (self) self->OnDependencyStatus(status);
    });
  });

  // 2. The social SDK; its own screens pause the game.
  sw::sdk::SocialSdk& social = Sdk::Social();
  // Activation is reported on both paths: here when the SDK is already up, otherwise from the init
  // callback.
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    // Neither callback captures the manager, so both can still run after it is gone.
    social.Init(
        [] {
          sw::sdk::SocialSdk& s = Sdk::Social();
          if (s.IsInitialized())
            s.ActivateApp();
          else
            sw::Log::Error(SetColor("[SOCIAL] The social SDK failed to initialise", kRed));
        },
        [](bool isGameShown) { sw::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
  }

  // 3. The ad mediation SDK.
  sw::sdk::AdMediationSdk& ads = Sdk::AdMediation();
  // Subscribed before InitializeSdk, so that even an immediate completion is heard. The key also
  // goes in first, because InitializeSdk takes no arguments.
  connections_.emplace_back(ads.OnSdkInitializedEvent.Subscribe(
      [this](sw::sdk::SdkConfiguration configuration) { OnSdkInitialized(configuration); }));
  ads.SetSdkKey(sdkKey_);
  ads.InitializeSdk();

  // 4. The first app-open ad.
  LoadAd();

  // 5. Foreground and background.
  connections_.emplace_back(
      Sdk::AppStates().AppStateChanged().Subscribe([this](sw::sdk::AppState state) { OnAppStateChanged(state); }));
}

// The mediated ad units are set up from here because they need the SDK to be ready. Each
// Initialize method adds subscriptions, so running this twice would double the handlers.
void OrloStuffManager::OnSdkInitialized(const sw::sdk::SdkConfiguration& configuration) {
  sw::Log::Info(SetColor("[ADS] Ad mediation SDK initialised: " + configuration.ToString(), kGreen));
  InitializeInterstitialAds();
  InitializeBannerAds();
  InitializeRewardedAds();
}

// Messaging and the remote configuration fetch start only when the status is Available; on any
// other status the method logs the error and stops.
void OrloStuffManager::OnDependencyStatus(sw::sdk::DependencyStatus status) {
  if (status != sw::sdk::DependencyStatus::Available) {
    sw::Log::Error(SetColor(std::string("[ANALYTICS] Could not resolve the analytics dependencies: ") +
                                sw::sdk::DependencyStatusName(status),
                            kRed));
    return;
  }
  sw::sdk::AnalyticsPlatform& analytics = Sdk::Analytics();
  app_ = analytics.DefaultInstance();
  sw::sdk::Messaging& messaging = analytics.messaging();
  // The token is the device's address for pushes: that it came is enough for the log.
  connections_.emplace_back(
      messaging.TokenReceived.Subscribe([](std::string) { sw::Log::Info("[PUSH] Received a registration token"); }));
  connections_.emplace_back(messaging.MessageReceived.Subscribe(
      [](std::string sender) { sw::Log::Info("Received a new message from: " + sender); }));
  // The default goes into the map before FetchDataAsync hands the map to the service.
  defaults[kIntervalKey] = int64_t{kDefaultIntervalS};
  FetchDataAsync();
}

// Runs three steps in order: set the defaults, fetch, then post the result to the main thread. The
// fetch starts from the callback of the defaults, so they are in place before a result can arrive.
// The lambdas carry the service pointer itself, so the manager is not touched until the posted
// call.
void OrloStuffManager::FetchDataAsync() {
  sw::Ref<OrloStuffManager> self(this);
  // Only the remote configuration service is touched off the main thread.
  sw::sdk::RemoteConfig* config = &Sdk::Analytics().remoteConfig();
  config->SetDefaultsAsync(defaults, [config, self] {
    config->FetchAsync(0.0, [self](bool success) {
      sw::MainThreadQueue::Get().Post([self, success] {
        if (self) self->OnFetchCompleted(success);
      });
    });
  });
}

void OrloStuffManager::OnFetchCompleted(bool success) {
  // Activate runs after a failed fetch too; the outcome only changes the log line.
  Sdk::Analytics().remoteConfig().Activate();
  if (success)
    sw::Log::Info(SetColor("[REMOTE CONFIG] Fetch completed; the fetched values are active", kGreen));
  else
    sw::Log::Warning(SetColor("[REMOTE CONFIG] Fetch failed; the defaults stay in use", kYellow));
}

// Nothing is cached here: each call reads the service again, so a value that arrives with a late
// fetch counts from the next call on. The result is in seconds.
double OrloStuffManager::GetInterstitialADPeriod() {
  return Sdk::Analytics().remoteConfig().GetValue(kIntervalKey).DoubleValue;
}

// ---- mediated ads -------------------------------------------------------------------------

void OrloStuffManager::LoadLater(double delayS, void (OrloStuffManager::*load)()) {
  // The wait runs as a routine of this component, so on an inactive object the retry is dropped.
  // The member pointer lets interstitial and rewarded loads share the same wait.
  if (!gameObject()->activeInHierarchy()) return;
  sw::Routines::Start(this,
                      LoadAfter(sw::Ref<OrloStuffManager>(this), delayS, [load](OrloStuffManager& m) { (m.*load)(); }));
}

// Takes no arguments, like LoadRewardedAd, so that LoadLater can accept either one as a member
// pointer.
void OrloStuffManager::LoadInterstitial() { Sdk::AdMediation().LoadInterstitial(adInterstitialUnitId); }
void OrloStuffManager::LoadRewardedAd() { Sdk::AdMediation().LoadRewardedAd(adRewardedUnitId); }

// Keeps one interstitial on hand. A failed load is retried through LoadLater, while an ad that was
// closed or could not be displayed is replaced at once. The first load comes last, when the
// handlers for its result are in place.
void OrloStuffManager::InitializeInterstitialAds() {
  sw::sdk::FullscreenAdEvents& e = Sdk::AdMediation().Interstitial;
  connections_.emplace_back(e.OnAdLoadedEvent.Subscribe([this](std::string, sw::sdk::AdInfo) {
    // A success ends the run of failures, so the next failure starts again from the shortest retry
    // wait.
    interstitialRetryAttempt = 0;
    sw::Log::Info("OnInterstitialLoadedEvent");
  }));
  connections_.emplace_back(e.OnAdLoadFailedEvent.Subscribe([this](std::string, sw::sdk::ErrorInfo) {
    interstitialRetryAttempt += 1;
    double delay = RetryDelayS(interstitialRetryAttempt);
    sw::Log::Info("OnInterstitialLoadFailedEvent");
    LoadLater(delay, &OrloStuffManager::LoadInterstitial);
  }));
  // The impression is reported when the ad is really on screen, which is when its network is
  // known. ShowInterstitialAd itself reports only the case where no ad was ready.
  connections_.emplace_back(e.OnAdDisplayedEvent.Subscribe(
      [this](std::string, sw::sdk::AdInfo info) { OnWatchInterstitialAD(true, info.NetworkName); }));
  connections_.emplace_back(e.OnAdClickedEvent.Subscribe([](std::string, sw::sdk::AdInfo) {}));
  connections_.emplace_back(e.OnAdHiddenEvent.Subscribe([this](std::string, sw::sdk::AdInfo) { LoadInterstitial(); }));
  connections_.emplace_back(
      e.OnAdDisplayFailedEvent.Subscribe([this](std::string, sw::sdk::ErrorInfo, sw::sdk::AdInfo) {
        sw::Log::Info("OnInterstitialAdFailedToDisplayEvent");
        LoadInterstitial();
      }));
  connections_.emplace_back(e.OnAdRevenuePaidEvent.Subscribe(
      [this](std::string unit, sw::sdk::AdInfo info) { OnAdRevenuePaidEvent(unit, info); }));
  LoadInterstitial();
}

// Follows the same load and retry cycle as the interstitials, with a counter of its own, so
// failures of one kind do not lengthen the waits of the other.
void OrloStuffManager::InitializeRewardedAds() {
  sw::sdk::RewardedAdEvents& e = Sdk::AdMediation().Rewarded;
  connections_.emplace_back(e.OnAdLoadedEvent.Subscribe([this](std::string, sw::sdk::AdInfo) {
    retryRewardedAttempt = 0;
    sw::Log::Info("OnRewardedAdLoadedEvent");
  }));
  connections_.emplace_back(e.OnAdLoadFailedEvent.Subscribe([this](std::string, sw::sdk::ErrorInfo) {
    retryRewardedAttempt += 1;
    double delay = RetryDelayS(retryRewardedAttempt);
    sw::Log::Info("OnRewardedAdLoadFailedEvent");
    LoadLater(delay, &OrloStuffManager::LoadRewardedAd);
  }));
  connections_.emplace_back(e.OnAdDisplayedEvent.Subscribe(
      [this](std::string, sw::sdk::AdInfo info) { OnWatchRewardedAD(true, info.NetworkName); }));
  connections_.emplace_back(e.OnAdClickedEvent.Subscribe([](std::string, sw::sdk::AdInfo) {}));
  connections_.emplace_back(e.OnAdRevenuePaidEvent.Subscribe(
      [this](std::string unit, sw::sdk::AdInfo info) { OnAdRevenuePaidEvent(unit, info); }));
  connections_.emplace_back(e.OnAdHiddenEvent.Subscribe([this](std::string, sw::sdk::AdInfo) { LoadRewardedAd(); }));
  connections_.emplace_back(
      e.OnAdDisplayFailedEvent.Subscribe([this](std::string, sw::sdk::ErrorInfo, sw::sdk::AdInfo) {
        sw::Log::Info("OnRewardedAdFailedToDisplayEvent");
        LoadRewardedAd();
      }));
  // The reward hangs on this event alone, not on the ad being displayed or closed, so an ad closed
  // without it pays nothing. The callback is the one stored by the latest ShowRewardedAd.
  connections_.emplace_back(e.OnAdReceivedRewardEvent.Subscribe([this](std::string, sw::sdk::Reward, sw::sdk::AdInfo) {
    if (OnSuccessADRewarded) OnSuccessADRewarded();
  }));
  LoadRewardedAd();
}

// Only prepares the banner; ShowBannerAD is a separate call that puts it on screen. The background
// colour has zero alpha, so the area around the ad stays transparent.
void OrloStuffManager::InitializeBannerAds() {
  sw::sdk::AdMediationSdk& ads = Sdk::AdMediation();
  ads.CreateBanner(bannerAdUnitId, sw::sdk::BannerPosition::BottomCenter);
  ads.SetBannerBackgroundColor(bannerAdUnitId, sw::Color(0, 0, 0, 0));
  sw::sdk::BannerEvents& e = ads.Banner;
  // The empty handlers here take the event and do nothing; revenue is the one banner event acted
  // on.
  connections_.emplace_back(e.OnAdLoadedEvent.Subscribe([](std::string, sw::sdk::AdInfo) {}));
  connections_.emplace_back(e.OnAdLoadFailedEvent.Subscribe([](std::string, sw::sdk::ErrorInfo) {}));
  connections_.emplace_back(e.OnAdClickedEvent.Subscribe([](std::string, sw::sdk::AdInfo) {}));
  connections_.emplace_back(e.OnAdRevenuePaidEvent.Subscribe(
      [this](std::string unit, sw::sdk::AdInfo info) { OnAdRevenuePaidEvent(unit, info); }));
  connections_.emplace_back(e.OnAdExpandedEvent.Subscribe([](std::string, sw::sdk::AdInfo) {}));
  connections_.emplace_back(e.OnAdCollapsedEvent.Subscribe([](std::string, sw::sdk::AdInfo) {}));
}

// The callback runs as soon as the show was requested, not when the ad is closed, so it must not
// assume that the player is back in the game. With no ad ready it is not called, and the report
// goes out with has_video "False" instead.
void OrloStuffManager::ShowInterstitialAd(Action onSuccessCallback) {
  sw::Log::Info("show_interstitial_ads");
  sw::sdk::AdMediationSdk& ads = Sdk::AdMediation();
  if (ads.IsInterstitialReady(adInterstitialUnitId)) {
    ads.ShowInterstitial(adInterstitialUnitId);
    if (onSuccessCallback) onSuccessCallback();
  } else {
    OnWatchInterstitialAD(false, "none");
  }
}

void OrloStuffManager::ShowRewardedAd(Action onSuccess, Action onFailed) {
  sw::Log::Info("show_rewarded_ads");
  // Stored before the show request, because the reward handler reads this member. It replaces the
  // callback of an earlier request even when no ad turns out to be ready.
  OnSuccessADRewarded = std::move(onSuccess);
  // An empty callback becomes one that does nothing, so the call below needs no test. onFailed
  // covers only the case where no ad is ready at the time of the request.
  if (!onFailed) onFailed = [] {};
  sw::sdk::AdMediationSdk& ads = Sdk::AdMediation();
  if (ads.IsRewardedAdReady(adRewardedUnitId))
    ads.ShowRewardedAd(adRewardedUnitId);
  else
    onFailed();
}

// A ready-made onFailed for ShowRewardedAd: it tells the player and sends the has_video "False"
// report, which ShowRewardedAd does not send itself. It captures nothing and looks the manager up
// when called, so it may outlive the manager it came from.
OrloStuffManager::Action OrloStuffManager::VideoNotReady() {
  return [] {
    AndroidUtils::ShowToast(LanguageManager::TextOrEnglish(text_keys::kVideoNotReady));
    if (OrloStuffManager* manager = Instance()) manager->OnWatchRewardedAD(false, "none");
  };
}

void OrloStuffManager::ShowBannerAD() { Sdk::AdMediation().ShowBanner(bannerAdUnitId); }

// Shared by interstitial, rewarded and banner ads. The amount is passed on as it came and marked
// as USD, with no conversion.
void OrloStuffManager::OnAdRevenuePaidEvent(const std::string&, const sw::sdk::AdInfo& info) {
  try {
    sw::sdk::AdRevenue revenue("applovin_max_sdk");
    revenue.SetRevenue(info.Revenue, "USD");
    revenue.AdRevenueNetwork = info.NetworkName;
    revenue.AdRevenueUnit = info.AdUnitIdentifier;
    revenue.AdRevenuePlacement = info.Placement;
    Sdk::Attribution().TrackAdRevenue(revenue);
  } catch (...) {
    // A failing revenue report must not take an ad callback down with it.
  }
}

// ---- app-open ad ---------------------------------------------------------------------------

void OrloStuffManager::LoadAd() {
  // The load may finish after the manager is gone, hence the reference in place of `this`.
  sw::Ref<OrloStuffManager> self(this);
  Sdk::AppOpenAds().Load(
      AD_APPOPEN_UNIT_ID, sw::sdk::ScreenOrientation::Portrait, sw::sdk::AdRequest::Default(),
      [self](std::shared_ptr<sw::sdk::AppOpenAd> loaded, std::optional<sw::sdk::AdError> error) {
        if (!self) return;
        // A failure leaves the stored ad as it was and schedules no retry; the next attempt comes
        // when ShowAdIfAvailable runs on a return to the foreground.
        if (error || !loaded) {
          sw::Log::Info("Failed to load the ad. (reason: " + (error ? error->Message : std::string("no ad")) + ")");
          return;
        }
        // The ad and its load time are set together, because IsAdAvailable judges the ad's age by
        // that time.
        self->ad = std::move(loaded);
        self->loadTime = sw::Clock::UnixSeconds();
      });
}

// The comparison is strict: an ad exactly kAppOpenAdLifetimeS seconds old already counts as
// expired.
bool OrloStuffManager::IsAdAvailable() const {
  return ad != nullptr && sw::Clock::UnixSeconds() - loadTime < kAppOpenAdLifetimeS;
}

// With no usable ad, or with one already on screen, this only starts a load. The new ad is not
// shown on arrival; it waits for the next return to the foreground.
void OrloStuffManager::ShowAdIfAvailable() {
  if (!IsAdAvailable() || isShowingAd) {
    sw::Log::Info("Ad no available - trying load again.");
    LoadAd();
    return;
  }
  // The handlers are attached before Show, so that the opened event, which sets isShowingAd, is
  // not missed.
  HookAppOpenAd(ad);
  ad->Show();
}

// These connections have a list of their own because they belong to a single ad: hooking the next
// ad drops them without touching the SDK subscriptions in connections_.
void OrloStuffManager::HookAppOpenAd(const std::shared_ptr<sw::sdk::AppOpenAd>& appOpenAd) {
  adConnections_.clear();
  adConnections_.emplace_back(appOpenAd->OnAdFullScreenContentClosed.Subscribe([this] {
    sw::Log::Info("Closed app open ad");
    // An ad is shown once. Letting go of it makes IsAdAvailable false until the load started below
    // delivers another.
    ad = nullptr;
    isShowingAd = false;
    LoadAd();
  }));
  adConnections_.emplace_back(appOpenAd->OnAdFullScreenContentFailed.Subscribe([this](sw::sdk::AdError error) {
    sw::Log::Info("Failed to present the ad (reason: " + error.Message + ")");
    ad = nullptr;
    LoadAd();
  }));
  adConnections_.emplace_back(appOpenAd->OnAdFullScreenContentOpened.Subscribe([this] {
    sw::Log::Info("Displayed app open ad");
    isShowingAd = true;
  }));
  adConnections_.emplace_back(
      appOpenAd->OnAdImpressionRecorded.Subscribe([] { sw::Log::Info("Recorded ad impression"); }));
  adConnections_.emplace_back(appOpenAd->OnAdPaid.Subscribe([](sw::sdk::AdValue value) {
    sw::Log::Info("Received paid event. (currency: " + value.CurrencyCode + ", value: " + std::to_string(value.Value));
  }));
}

void OrloStuffManager::OnAppStateChanged(sw::sdk::AppState state) {
  sw::Log::Info(std::string("App State is ") + sw::sdk::AppStateName(state));
  // Going to the background is only logged; an app-open ad belongs to the return.
  if (state == sw::sdk::AppState::Foreground) ShowAdIfAvailable();
}

// ---- reports -------------------------------------------------------------------------------

int OrloStuffManager::CurrentLevel() const {
  IWalletOwner* owner = IWalletOwner::Find();
  // Throws rather than returning a made-up level. Both report methods call this inside their try
  // block, so without a wallet the whole report is dropped and the game goes on.
  if (!owner) throw std::runtime_error("no wallet");
  return owner->Wallet().CurrentLvlNo();
}

// The displayed event calls this with true and the ad's network; ShowInterstitialAd calls it with
// false and "none" when no ad was ready. The "scenarios" field carries the current level number.
void OrloStuffManager::OnWatchInterstitialAD(bool hasVideo, const std::string& network) {
  try {
    int level = CurrentLevel();
    Sdk::Analytics().LogEvent("interstitial_ads_impression", {{"scenarios", int64_t{level}},
                                                              {"has_video", std::string(TrueFalse(hasVideo))},
                                                              {"internet_available", std::string("True")},
                                                              {"network", network}});
  } catch (...) {
    // Analytics never breaks the game's flow.
  }
}

void OrloStuffManager::OnWatchRewardedAD(bool hasVideo, const std::string& network) {
  try {
    int level = CurrentLevel();
    Sdk::Analytics().LogEvent("watch_reward_ads", {{"scenarios", int64_t{level}},
                                                   {"has_video", std::string(TrueFalse(hasVideo))},
                                                   {"internet_available", std::string("True")},
                                                   {"network", network}});
    // Set after the event, so the user property holds the level of the latest rewarded report.
    // When CurrentLevel throws, neither the event nor the property is sent.
    SetProperty("last_scenarios", std::to_string(level));
  } catch (...) {
    // Analytics never breaks the game's flow.
  }
}

// Catches its own failures, so a property that cannot be set does not disturb the caller.
void OrloStuffManager::SetProperty(const std::string& name, const std::string& value) {
  try {
    Sdk::Analytics().SetUserProperty(name, value);
  } catch (...) {}
}
