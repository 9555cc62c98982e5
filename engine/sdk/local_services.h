// The local stand-ins of the outside services, as the real SDKs behave in
// their test modes (see local_simulation.h for the shared settings, timers
// and random stream):
// - ads load after a delay, fail or go unfilled at the settings' rates, and
//   show as AdScreen / BannerView; a rewarded ad pays when watched to the end;
// - app-open ads likewise; the app-state notifier follows the application's
//   pause and resume (window minimised or focus lost, and back);
// - analytics and attribution write one JSON line per call to files in
//   <data>/OutsideServices/; remote configuration reads its server values
//   from a local file on the worker thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sdk/ad_mediation_sdk.h"
#include "engine/sdk/ad_screen.h"
#include "engine/sdk/analytics_platform.h"
#include "engine/sdk/app_open_ad_sdk.h"
#include "engine/sdk/attribution_sdk.h"
#include "engine/sdk/social_sdk.h"

namespace sw::sdk {

class LocalAdMediation final : public AdMediationSdk {
 public:
  ~LocalAdMediation() override;
  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }

  void LoadInterstitial(const std::string& adUnitId) override { Load(adUnitId, Format::Interstitial); }
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
  void LoadRewardedAd(const std::string& adUnitId) override { Load(adUnitId, Format::Rewarded); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                      const std::string& customData) override;

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  /// The full-screen ad on screen, or null (tests press its buttons).
  AdScreen* openScreen() const { return screen_.Get(); }
  BannerView* banner(const std::string& adUnitId) const;

 private:
  enum class Format { Interstitial, Rewarded };
  struct Unit {
    bool loading = false;
    bool ready = false;
  };
  FullscreenAdEvents& EventsOf(Format format);
  Unit& UnitOf(Format format, const std::string& adUnitId);
  const Unit* FindUnit(Format format, const std::string& adUnitId) const;
  void Load(const std::string& adUnitId, Format format);
  void Show(const std::string& adUnitId, const std::string& placement, Format format);
  void LoadBanner(const std::string& adUnitId);

  struct BannerSlot {
    Ref<BannerView> view;
    bool shown = false;
    AdInfo info;
  };
  std::string sdkKey_;  // kept, never shown
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::string, Unit> interstitials_, rewarded_;
  std::map<std::string, BannerSlot> banners_;
  Ref<AdScreen> screen_;
};

class LocalAppOpenAd final : public AppOpenAd, public std::enable_shared_from_this<LocalAppOpenAd> {
 public:
  explicit LocalAppOpenAd(std::string adUnitId, std::string network)
      : unit_(std::move(adUnitId)), network_(std::move(network)) {}
  ~LocalAppOpenAd() override;
  void Show() override;
  AdScreen* openScreen() const { return screen_.Get(); }

 private:
  std::string unit_, network_;
  bool shown_ = false;
  Ref<AdScreen> screen_;
};

class LocalAppOpenAdSdk final : public AppOpenAdSdk {
 public:
  ~LocalAppOpenAdSdk() override;
  void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
            LoadCallback callback) override;
};

/// Listens to the application's pause and resume; lives on a hidden object
/// kept across scene loads, made again when the engine was reset.
class LocalAppStateNotifier final : public AppStateNotifier {
 public:
  ~LocalAppStateNotifier() override;
  Event<AppState>& AppStateChanged() override;

 private:
  void EnsureListener();
  Event<AppState> changed_;
  Ref<Component> listener_;
};

class LocalRemoteConfig final : public RemoteConfig {
 public:
  LocalRemoteConfig();
  void SetDefaultsAsync(std::map<std::string, RemoteValue> defaults, std::function<void()> done) override;
  void FetchAsync(double maxCacheAgeS, std::function<void(bool success)> done) override;
  bool Activate() override;
  ConfigValue GetValue(const std::string& key) const override;
  /// Why the last fetch failed (empty after a success); the worker writes it.
  std::string LastFetchError() const;
  /// The largest server file read; anything bigger is not a configuration.
  static constexpr size_t kMaxServerFileBytes = size_t{256} << 10;
  /// The values of a server file's bytes (`name` for the error): a JSON object
  /// whose booleans, numbers and texts are kept, anything else skipped.
  static bool ParseServerValues(std::span<const uint8_t> bytes, const std::string& name,
                                std::map<std::string, RemoteValue>& out, std::string& error);

 private:
  bool ReadServerValues(std::map<std::string, RemoteValue>& out, std::string& error) const;
  std::string serverFile_;  // chosen on the main thread at construction
  bool reachable_ = true;
  mutable std::mutex mutex_;
  std::map<std::string, RemoteValue> defaults_;
  std::optional<std::map<std::string, RemoteValue>> fetched_;  // not yet activated
  std::map<std::string, RemoteValue> active_;
  bool everFetched_ = false;
  std::string lastError_;
};

class LocalAnalytics final : public AnalyticsPlatform {
 public:
  ~LocalAnalytics() override;
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  AnalyticsApp DefaultInstance() override;
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  Messaging& messaging() override { return messaging_; }
  RemoteConfig& remoteConfig() override { return remoteConfig_; }

 private:
  Messaging messaging_;
  LocalRemoteConfig remoteConfig_;
  bool tokenSent_ = false;
};

class LocalSocial final : public SocialSdk {
 public:
  ~LocalSocial() override;
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onComplete, std::function<void(bool isGameShown)> onHideUnity) override;
  void ActivateApp() override { ++activations_; }
  int activations() const { return activations_; }
  /// The SDK covers the game with its own screen (false) or leaves it (true).
  void SimulateHideUnity(bool isGameShown) {
    if (onHideUnity_) onHideUnity_(isGameShown);
  }

 private:
  bool initialized_ = false;
  int activations_ = 0;
  std::function<void(bool)> onHideUnity_;
};

class LocalAttribution final : public AttributionSdk {
 public:
  void TrackAdRevenue(const AdRevenue& revenue) override;
  void TrackEvent(const std::string& eventToken) override;
};

}  // namespace sw::sdk
