// The publisher's account values for the outside services: the asset
// "Settings/OrloStuffSettings". They are the account's, not the code's, and
// never go to the log; a value of the wrong shape is named by its field only.
#pragma once

#include <string>

#include "engine/core/fields.h"

struct OrloStuffSettings {
  std::string sdkKey;                // ad mediation SDK key: 86 letters, digits or "-"
  std::string adInterstitialUnitId;  // 16 lower-case hexadecimal characters each
  std::string adRewardedUnitId;
  std::string bannerAdUnitId;
  std::string appOpenUnitId;    // "ca-app-pub-<publisher>/<unit>"
  std::string levelStartToken;  // attribution event tokens: 6 lower-case letters or digits
  std::string levelPassedToken;
  std::string levelFailedToken;

  std::string FindDamage() const;
};
SW_FIELDS(OrloStuffSettings, sdkKey, adInterstitialUnitId, adRewardedUnitId, bannerAdUnitId, appOpenUnitId,
          levelStartToken, levelPassedToken, levelFailedToken)
