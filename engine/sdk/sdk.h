// Where the game finds its outside services. Each one is the local stand-in
// (local_services.h) unless something else was installed: tests install
// fakes, a phone build would install the real SDKs.
//
//   sw::sdk::Sdk::AdMediation().LoadInterstitial(unit);
//   sw::sdk::Sdk::Install(std::make_unique<FakeMediation>());   // tests
//
// Main thread only. References stay valid until the service is replaced or
// Reset() runs.
#pragma once

#include <memory>

#include "engine/sdk/ad_mediation_sdk.h"
#include "engine/sdk/analytics_platform.h"
#include "engine/sdk/app_open_ad_sdk.h"
#include "engine/sdk/attribution_sdk.h"
#include "engine/sdk/outside_services_settings.h"
#include "engine/sdk/social_sdk.h"

namespace sw::sdk {

class Sdk {
 public:
  static AdMediationSdk& AdMediation();
  static AppOpenAdSdk& AppOpenAds();
  static AppStateNotifier& AppStates();
  static AnalyticsPlatform& Analytics();
  static SocialSdk& Social();
  static AttributionSdk& Attribution();

  static void Install(std::unique_ptr<AdMediationSdk> service);
  static void Install(std::unique_ptr<AppOpenAdSdk> service);
  static void Install(std::unique_ptr<AppStateNotifier> service);
  static void Install(std::unique_ptr<AnalyticsPlatform> service);
  static void Install(std::unique_ptr<SocialSdk> service);
  static void Install(std::unique_ptr<AttributionSdk> service);

  /// How the local ads behave, over the settings asset's choice (--ads).
  static void SetAdsMode(AdsMode mode);
  static AdsMode adsMode();

  /// Drops every service and the local simulation's state (its settings
  /// are read again, its random stream starts again from the engine's
  /// seed); the next use makes local stand-ins again. Tests call it between cases.
  static void Reset();
};

}  // namespace sw::sdk
