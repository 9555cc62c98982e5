// How the local stand-ins of the outside services behave: the asset
// "Settings/OutsideServicesSettings". Every field has a working default, so a
// missing or broken file still gives a playable simulation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace sw::sdk {

/// live: ads load after a delay and may fail or go unfilled; ready: every ad
/// is there at once and a rewarded ad pays at once (no screen); none: no ad
/// ever loads.
enum class AdsMode { Live, Ready, None };
const char* AdsModeName(AdsMode mode);
/// False for a name that is not "live", "ready" or "none".
bool ParseAdsMode(const std::string& name, AdsMode& out);

struct OutsideServicesSettings {
  std::string adsMode = "live";
  float sdkInitDelayS = 0.5f;  // real seconds from InitializeSdk to the initialised event
  float loadDelayMinS = 1.0f;  // real seconds a load takes, drawn in [min, max]
  float loadDelayMaxS = 3.0f;
  float loadFailureRate = 0.05f;         // share of loads that fail as a network error
  float fillRate = 0.9f;                 // share of the other loads that find an ad
  float displayFailureRate = 0.0f;       // share of shows that fail to display
  float interstitialCloseAfterS = 5.0f;  // the close button comes after this countdown
  float rewardedLengthS = 10.0f;         // watched to the end pays the reward
  float rewardedSkipAfterS = 3.0f;       // an early close (no reward) is offered from here
  float appOpenCloseAfterS = 2.0f;
  float bannerRefreshS = 30.0f;   // a shown banner pays again each refresh
  double revenueMinUsd = 0.0005;  // revenue of one impression, drawn in [min, max]
  double revenueMaxUsd = 0.02;
  std::vector<std::string> networks = {"LocalNet Red", "LocalNet Green", "LocalNet Blue", "LocalNet Gold"};
  std::string rewardLabel = "coins";
  int rewardAmount = 1;
  std::string countryCode = "PL";
  std::string dependencyStatus = "Available";  // what the dependency check answers
  bool socialInitSucceeds = true;
  float socialInitDelayS = 0.3f;
  bool remoteConfigReachable = true;
  /// The server's values: <data>/OutsideServices/remote_config.json when it
  /// exists, else this asset.
  std::string remoteConfigAsset = "Settings/RemoteConfigServer";

  std::string FindDamage() const;
};
SW_FIELDS(OutsideServicesSettings, adsMode, sdkInitDelayS, loadDelayMinS, loadDelayMaxS, loadFailureRate, fillRate,
          displayFailureRate, interstitialCloseAfterS, rewardedLengthS, rewardedSkipAfterS, appOpenCloseAfterS,
          bannerRefreshS, revenueMinUsd, revenueMaxUsd, networks, rewardLabel, rewardAmount, countryCode,
          dependencyStatus, socialInitSucceeds, socialInitDelayS, remoteConfigReachable, remoteConfigAsset)

}  // namespace sw::sdk
