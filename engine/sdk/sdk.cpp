#include "engine/sdk/sdk.h"

#include <optional>

#include "engine/sdk/local_services.h"
#include "engine/sdk/local_simulation.h"

namespace sw::sdk {

namespace {

struct Services {
  std::unique_ptr<AdMediationSdk> mediation;
  std::unique_ptr<AppOpenAdSdk> appOpen;
  std::unique_ptr<AppStateNotifier> appState;
  std::unique_ptr<AnalyticsPlatform> analytics;
  std::unique_ptr<SocialSdk> social;
  std::unique_ptr<AttributionSdk> attribution;
  std::optional<AdsMode> modeOverride;
};

Services& All() {
  static Services services;
  return services;
}

template <class Local, class Interface>
Interface& OrLocal(std::unique_ptr<Interface>& slot) {
  if (!slot) {
    LocalSimulation& sim = LocalSimulation::Get();
    if (All().modeOverride) sim.mode = *All().modeOverride;
    slot = std::make_unique<Local>();
  }
  return *slot;
}

}  // namespace

AdMediationSdk& Sdk::AdMediation() { return OrLocal<LocalAdMediation>(All().mediation); }
AppOpenAdSdk& Sdk::AppOpenAds() { return OrLocal<LocalAppOpenAdSdk>(All().appOpen); }
AppStateNotifier& Sdk::AppStates() { return OrLocal<LocalAppStateNotifier>(All().appState); }
AnalyticsPlatform& Sdk::Analytics() { return OrLocal<LocalAnalytics>(All().analytics); }
SocialSdk& Sdk::Social() { return OrLocal<LocalSocial>(All().social); }
AttributionSdk& Sdk::Attribution() { return OrLocal<LocalAttribution>(All().attribution); }

void Sdk::Install(std::unique_ptr<AdMediationSdk> service) { All().mediation = std::move(service); }
void Sdk::Install(std::unique_ptr<AppOpenAdSdk> service) { All().appOpen = std::move(service); }
void Sdk::Install(std::unique_ptr<AppStateNotifier> service) { All().appState = std::move(service); }
void Sdk::Install(std::unique_ptr<AnalyticsPlatform> service) {
  SdkScheduler::Get().WaitForWorker();  // the old one may still have work on the worker
  All().analytics = std::move(service);
}
void Sdk::Install(std::unique_ptr<SocialSdk> service) { All().social = std::move(service); }
void Sdk::Install(std::unique_ptr<AttributionSdk> service) { All().attribution = std::move(service); }

void Sdk::SetAdsMode(AdsMode mode) {
  All().modeOverride = mode;
  LocalSimulation::Get().mode = mode;
}

AdsMode Sdk::adsMode() {
  if (All().modeOverride) return *All().modeOverride;
  return LocalSimulation::Get().mode;
}

void Sdk::Reset() {
  // Queued jobs may still use a service, so they finish before any slot is emptied.
  SdkScheduler::Get().WaitForWorker();
  Services& s = All();
  s.mediation.reset();
  s.appOpen.reset();
  s.appState.reset();
  s.analytics.reset();
  s.social.reset();
  s.attribution.reset();
  // With the override gone, adsMode() answers with the simulation's own mode again.
  s.modeOverride.reset();
  LocalSimulation::Reset();
}

}  // namespace sw::sdk
