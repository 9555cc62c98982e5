// When the game asks for an interstitial and when the banner comes up.
// Interstitials: at every level end (won or failed) until one was shown,
// then only once the remote period has passed since the last one shown
// (equal counts as passed). The banner: once, a few game seconds after start.
// All ad work is OrloStuffManager's; this only keeps the time.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "game/core/manager_singleton_base.h"

class MonetizationManager : public ManagerSingletonBase<MonetizationManager> {
 public:
  double interstitialPeriodS = 120;  // replaced by the remote value before every decision
  float showBannerADDelayS = 3;      // game seconds from start to the banner request

  double InterstitialPeriodS() const { return interstitialPeriodS; }
  float ShowBannerADDelayS() const { return showBannerADDelayS; }
  double LastInterstitialADShowTimeStampS() const { return lastInterstitialADShowTimeStampS_; }
  bool WasFirstInterstitialAD() const { return wasFirstInterstitialAD_; }

  void Initialize() override;
  void AttachEvents() override;
  void DetachEvents() override;

  /// The decision made at every level end.
  void TryShowInterstitial();

 protected:
  void Start() override;
  /// The banner, once, after its delay.
  void Update() override;

 private:
  float bannerWaitS_ = 0.0f;
  bool bannerAsked_ = false;
  double lastInterstitialADShowTimeStampS_ = 0;
  bool wasFirstInterstitialAD_ = false;
  std::vector<sw::ScopedConnection> connections_;
};
