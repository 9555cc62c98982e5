/*
 * Turns level ends into interstitial requests, and one wait in game time into a single banner
 * request, both passed to OrloStuffManager. Won and failed levels alike lead to
 * TryShowInterstitial, which weighs the real-time clock against the remote period.
 */
#include "game/monetization/monetization_manager.h"

#include "engine/core/time.h"
#include "game/levelflow/game_play_manager.h"
#include "game/monetization/orlo_stuff_manager.h"

void MonetizationManager::Initialize() {
  ManagerSingletonBase::Initialize();
  lastInterstitialADShowTimeStampS_ = sw::Time::realtimeSinceStartup();
}

void MonetizationManager::AttachEvents() {
  ManagerSingletonBase::AttachEvents();
  // Attaching again drops the earlier subscriptions first, so one level end can't ask twice.
  connections_.clear();
  if (GamePlayManager* flow = GamePlayManager::Instance()) {
    connections_.emplace_back(flow->OnLvlSuccess.Subscribe([this](int) { TryShowInterstitial(); }));
    connections_.emplace_back(flow->OnLvlFailed.Subscribe([this] { TryShowInterstitial(); }));
  }
}

void MonetizationManager::DetachEvents() {
  connections_.clear();
  ManagerSingletonBase::DetachEvents();
}

void MonetizationManager::Start() {
  ManagerSingletonBase::Start();
  bannerWaitS_ = 0.0f;
  bannerAsked_ = false;
}

void MonetizationManager::Update() {
  if (bannerAsked_) return;
  bannerWaitS_ += sw::Time::deltaTime();  // game time: a paused game waits longer
  if (bannerWaitS_ < showBannerADDelayS) return;
  bannerAsked_ = true;
  if (OrloStuffManager* ads = OrloStuffManager::Instance()) ads->ShowBannerAD();
}

void MonetizationManager::TryShowInterstitial() {
  OrloStuffManager* ads = OrloStuffManager::Instance();
  if (!ads) return;
  interstitialPeriodS = ads->GetInterstitialADPeriod();
  double sinceLastS = sw::Time::realtimeSinceStartup() - lastInterstitialADShowTimeStampS_;
  if (wasFirstInterstitialAD_ && sinceLastS < interstitialPeriodS) return;
  // The callback runs only when an ad was ready, so a miss leaves the time stamp alone and a later
  // level end can ask again.
  ads->ShowInterstitialAd([this] {
    wasFirstInterstitialAD_ = true;
    lastInterstitialADShowTimeStampS_ = sw::Time::realtimeSinceStartup();
  });
}
