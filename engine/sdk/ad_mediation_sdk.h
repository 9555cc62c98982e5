// The ad mediation SDK: interstitial, rewarded and banner ads from one
// account, with one callback set per format.
//
// Every callback carries the ad unit it is about. Callbacks arrive on the
// main thread, never inside the call that caused them (a load, a show): at
// the earliest in the next frame.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/math/color.h"

namespace sw::sdk {

/// What the SDK knows of one ad it loaded or showed.
struct AdInfo {
  std::string NetworkName;  ///< the network that filled the ad ("LocalNet Red", "LocalNet Green", ...)
  double Revenue = 0.0;     ///< in USD, for one impression
  std::string AdUnitIdentifier;
  std::string Placement;  ///< as given to Show; empty for none
};

struct ErrorInfo {
  int Code = 0;  ///< 204: no fill, -1009: no network, -23: not ready, -5: SDK not initialised
  std::string Message;
};

struct Reward {
  std::string Label;
  int Amount = 0;
};

/// Handed to the initialised event; ToString() is what the game logs.
struct SdkConfiguration {
  std::string CountryCode;
  bool IsTestModeEnabled = false;
  std::string ToString() const;
};

enum class BannerPosition { BottomCenter, TopCenter };

/// Callbacks of a full-screen format (interstitial, rewarded).
struct FullscreenAdEvents {
  Event<std::string, AdInfo> OnAdLoadedEvent;
  Event<std::string, ErrorInfo> OnAdLoadFailedEvent;
  Event<std::string, AdInfo> OnAdDisplayedEvent;
  Event<std::string, AdInfo> OnAdClickedEvent;
  Event<std::string, AdInfo> OnAdHiddenEvent;
  Event<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
  Event<std::string, AdInfo> OnAdRevenuePaidEvent;
};

struct RewardedAdEvents : FullscreenAdEvents {
  /// The player watched the ad far enough to earn its reward.
  Event<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
};

struct BannerEvents {
  Event<std::string, AdInfo> OnAdLoadedEvent;
  Event<std::string, ErrorInfo> OnAdLoadFailedEvent;
  Event<std::string, AdInfo> OnAdClickedEvent;
  Event<std::string, AdInfo> OnAdRevenuePaidEvent;
  Event<std::string, AdInfo> OnAdExpandedEvent;
  Event<std::string, AdInfo> OnAdCollapsedEvent;
};

class AdMediationSdk {
 public:
  virtual ~AdMediationSdk() = default;

  Event<SdkConfiguration> OnSdkInitializedEvent;
  FullscreenAdEvents Interstitial;
  RewardedAdEvents Rewarded;
  BannerEvents Banner;

  /// The account's key (86 characters); needed before InitializeSdk.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  /// Starts the SDK; OnSdkInitializedEvent follows. Loads before it fail.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  /// Empty placement and custom data for none.
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                              const std::string& customData = {}) = 0;

  /// Creates the banner and starts loading it (it refreshes by itself); hidden until ShowBanner.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  /// Colour around the ad where the strip is wider than the creative.
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace sw::sdk
