// The game's one gateway to its outside services: the ad mediation SDK
// (interstitial, rewarded, banner), app-open ads, the analytics platform
// with remote configuration and push messaging, the social SDK and the
// attribution SDK, all reached through sw::sdk::Sdk.
//
// Rewarded ads, as every caller relies on them: `onSuccess` runs only on the
// SDK's reward callback (once per reward); `onFailed` runs at once inside
// ShowRewardedAd when no ad is loaded; an ad closed before its reward runs
// neither. The account values (SDK key, unit ids, tokens) come from the
// asset "Settings/OrloStuffSettings" and are never logged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/routines/routine.h"
#include "engine/sdk/ad_mediation_sdk.h"
#include "engine/sdk/analytics_platform.h"
#include "engine/sdk/app_open_ad_sdk.h"
#include "game/core/manager_singleton_base.h"

class OrloStuffManager : public ManagerSingletonBase<OrloStuffManager> {
 public:
  using Action = std::function<void()>;

  static constexpr const char* kIntervalKey = "show_interstitial_ads_interval_seconds";
  static constexpr int kDefaultIntervalS = 120;
  static constexpr int kMaxRetryExponent = 6;               // back-off: 2^min(6, failures) seconds
  static constexpr int64_t kAppOpenAdLifetimeS = 4 * 3600;  // an older app-open ad is never shown

  std::map<std::string, sw::sdk::RemoteValue> defaults;
  std::string adInterstitialUnitId;
  int interstitialRetryAttempt = 0;
  std::string adRewardedUnitId;
  int retryRewardedAttempt = 0;
  std::string bannerAdUnitId;
  std::string AD_APPOPEN_UNIT_ID;
  Action OnSuccessADRewarded = [] {};
  int64_t loadTime = 0;  // UTC seconds since 1970 when `ad` finished loading
  std::shared_ptr<sw::sdk::AppOpenAd> ad;
  bool isShowingAd = false;

  /// Shows a loaded interstitial and then calls `onSuccessCallback` at once;
  /// with none loaded, reports an impression without video and skips the callback.
  void ShowInterstitialAd(Action onSuccessCallback);
  /// See the contract above; a null `onFailed` does nothing.
  void ShowRewardedAd(Action onSuccess, Action onFailed);
  /// The `onFailed` every caller of ShowRewardedAd hands over: the toast
  /// "Video not ready!" and a report of the ad that could not be watched.
  static Action VideoNotReady();
  void ShowBannerAD();
  /// The active remote interval between interstitials, in seconds.
  double GetInterstitialADPeriod();
  /// Requests a new app-open ad.
  void LoadAd();
  /// Shows the held app-open ad when it is fresh and none is on screen, else requests another.
  void ShowAdIfAvailable();
  bool IsAdAvailable() const;
  /// Sets the remote defaults, then fetches the server's values (handled on the main thread).
  void FetchDataAsync();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();

  // Reports. Each is fire-and-forget: a failing analytics service is
  // caught and dropped, never breaking the game's flow.
  void OnButtonClickNotify(const std::string& screenName, const std::string& buttonName);
  void OnUIAppearNotify(const std::string& screenName);
  /// A skin bought with coins (`currency` = its price, false) or the coins
  /// boost granted by a rewarded ad (0, true).
  void OnBuyInShop(float currency, bool isClickedButton);
  /// An upgrade bought ("money", the price) or granted for an ad ("watching ads", 0):
  /// `upgradesAmmount` is how many the screen had granted before this one.
  void OnUpgradeItem(const std::string& itemName, const std::string& method, float currency, int upgradesAmmount);
  void OnWatchRewardedAD(bool hasVideo, const std::string& network);
  void OnWatchInterstitialAD(bool hasVideo, const std::string& network);
  void SetProperty(const std::string& name, const std::string& value);

  /// 2^min(6, attempt) seconds: the wait before the next load after `attempt` failures.
  static double RetryDelayS(int attempt);

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  /// The level flow's and the wallet's events that the reports follow.
  void AttachEvents() override;
  void DetachEvents() override;

 private:
  void StartServices();
  void OnDependencyStatus(sw::sdk::DependencyStatus status);
  void OnSdkInitialized(const sw::sdk::SdkConfiguration& configuration);
  void OnFetchCompleted(bool success);
  void OnAppStateChanged(sw::sdk::AppState state);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const sw::sdk::AdInfo& info);
  void LoadInterstitial();
  void LoadRewardedAd();
  /// Runs `load` after `delayS` real seconds (a retry keeps going while the game is paused).
  void LoadLater(double delayS, void (OrloStuffManager::*load)());
  void HookAppOpenAd(const std::shared_ptr<sw::sdk::AppOpenAd>& appOpenAd);
  /// The wallet's current level (the "scenarios" of the ad reports); throws when no wallet is there.
  int CurrentLevel() const;

  // Level reports: the full event, or the level alone when building it
  // threw; then the attribution milestone and a log line.
  void OnLvlStartDetail(const std::string& source, bool wasUnitAd, bool isRestart);
  void OnLvlSuccess();
  void OnLvlFailDetail(const std::string& source);
  void OnLvlReset();
  void SendLevelEvent(const std::string& name, const std::function<std::vector<sw::sdk::Parameter>()>& build,
                      const std::string& attributionToken);
  void AttachWalletEvents();

  std::string sdkKey_;
  std::string levelStartToken_, levelPassedToken_, levelFailedToken_;
  std::vector<sw::ScopedConnection> reportConnections_;  // level flow and wallet
  sw::sdk::AnalyticsApp app_;  // the analytics platform's default app, once its dependencies are there
  std::vector<sw::ScopedConnection> connections_;
  std::vector<sw::ScopedConnection> adConnections_;  // on the app-open ad being shown
  bool started_ = false;
};
