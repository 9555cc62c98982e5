// Stand-ins for the outside services that let a test play the SDK's part:
// they record what the game asked for, and the test raises the callbacks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/time.h"
#include "engine/sdk/sdk.h"

namespace fakes {

// Nothing here changes readiness by itself: a load or a show only adds to the log, and the ready
// flags stay as the test set them.
struct FakeMediation : sw::sdk::AdMediationSdk {
  struct Call {
    std::string what;  // "loadInterstitial", "showRewarded", ...
    std::string unit;
    // Taken when the call is recorded, so a test can measure the gap between two attempts.
    double at;  // real seconds
  };
  std::vector<Call> calls;
  bool initialized = false;  // what IsInitialized() answers
  bool interstitialReady = false;
  bool rewardedReady = false;
  std::string key;

  void Record(const char* what, const std::string& unit) {
    calls.push_back({what, unit, sw::Time::realtimeSinceStartup()});
  }
  // Times of the calls named exactly `what`, in call order; empty when there were none.
  std::vector<double> Times(const std::string& what) const {
    std::vector<double> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(c.at);
    return out;
  }
  size_t Count(const std::string& what) const { return Times(what).size(); }

  void SetSdkKey(const std::string& k) override { key = k; }
  // Leaves `initialized` alone; the test sets it when initialization should count as finished.
  void InitializeSdk() override { Record("initialize", ""); }
  bool IsInitialized() const override { return initialized; }
  void LoadInterstitial(const std::string& u) override { Record("loadInterstitial", u); }
  bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
  // Recorded even when interstitialReady is false, so a show without a ready ad is visible to the
  // test. The two further strings are dropped.
  void ShowInterstitial(const std::string& u, const std::string&, const std::string&) override {
    Record("showInterstitial", u);
  }
  void LoadRewardedAd(const std::string& u) override { Record("loadRewarded", u); }
  bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
  void ShowRewardedAd(const std::string& u, const std::string&, const std::string&) override {
    Record("showRewarded", u);
    ++rewardedShows;
  }
  // Kept apart from the log, so it goes on counting if a test clears `calls`.
  int rewardedShows = 0;
  void CreateBanner(const std::string& u, sw::sdk::BannerPosition) override { Record("createBanner", u); }
  void SetBannerBackgroundColor(const std::string& u, sw::Color c) override {
    Record("bannerColor", u);
    // Keeps the last colour only; the log tells how often it was set, but not the values.
    bannerColor = c;
  }
  void ShowBanner(const std::string& u) override { Record("showBanner", u); }
  void HideBanner(const std::string& u) override { Record("hideBanner", u); }
  sw::Color bannerColor = sw::Color::white();
};

struct FakeAppOpenAd : sw::sdk::AppOpenAd {
  int shows = 0;
  void Show() override { ++shows; }
};

// Loads wait in `pending` until the test answers them with Fill or Fail, oldest first. `units` and
// `orientations` keep growing while `pending` shrinks, so their indices match only until the first
// answer.
struct FakeAppOpenSdk : sw::sdk::AppOpenAdSdk {
  std::vector<std::string> units;
  std::vector<sw::sdk::ScreenOrientation> orientations;
  std::vector<LoadCallback> pending;
  void Load(const std::string& unit, sw::sdk::ScreenOrientation o, const sw::sdk::AdRequest&,
            LoadCallback cb) override {
    units.push_back(unit);
    orientations.push_back(o);
    pending.push_back(std::move(cb));
  }
  /// Answers the oldest pending load with a new ad.
  std::shared_ptr<FakeAppOpenAd> Fill() {
    // Needs a pending load, since front() of an empty vector is undefined. The callback is moved
    // out and its entry erased before the call: it may ask for the next load at once, which
    // appends to `pending`, and the old entry must be gone by then.
    auto ad = std::make_shared<FakeAppOpenAd>();
    auto cb = std::move(pending.front());
    pending.erase(pending.begin());
    cb(ad, std::nullopt);
    // The same object the callback received, so the test can read `shows` on it later.
    return ad;
  }
  // Needs a pending load and keeps the order of steps in Fill, so a retry from inside the callback
  // lands behind the remaining loads. The callback gets a null ad together with the error.
  void Fail(const std::string& message) {
    auto cb = std::move(pending.front());
    pending.erase(pending.begin());
    cb(nullptr, sw::sdk::AdError{message});
  }
};

struct FakeAppStates : sw::sdk::AppStateNotifier {
  sw::Event<sw::sdk::AppState> changed;
  // Hands out the member itself, so what the game subscribes to is what the test raises through
  // `changed`.
  sw::Event<sw::sdk::AppState>& AppStateChanged() override { return changed; }
};

// Answers inside the call itself: the callbacks have run before SetDefaultsAsync or FetchAsync
// returns, so a caller must already be in a state to receive them.
struct FakeRemoteConfig : sw::sdk::RemoteConfig {
  std::map<std::string, sw::sdk::RemoteValue> defaults;
  // The age passed with each fetch, in call order, failed ones included.
  std::vector<double> fetchAges;
  bool fetchSucceeds = true;  // what a fetch answers
  void SetDefaultsAsync(std::map<std::string, sw::sdk::RemoteValue> d, std::function<void()> done) override {
    defaults = std::move(d);
    if (done) done();
  }
  void FetchAsync(double age, std::function<void(bool)> done) override {
    fetchAges.push_back(age);
    if (done) done(fetchSucceeds);
  }
  bool Activate() override { return false; }
  // A default-constructed value for every key, even one present in `defaults`.
  sw::sdk::ConfigValue GetValue(const std::string&) const override { return {}; }
};

/// Analytics whose dependency answer the test gives, on a thread of its choosing.
struct FakeAnalytics : sw::sdk::AnalyticsPlatform {
  struct Logged {
    std::string name;
    std::vector<sw::sdk::Parameter> parameters;
  };
  std::vector<Logged> events;
  std::vector<std::pair<std::string, std::string>> properties;
  // Empty until CheckAndFixDependenciesAsync has run; a later request replaces it.
  std::function<void(sw::sdk::DependencyStatus)> answer;
  sw::sdk::Messaging messaging_;
  FakeRemoteConfig config;
  int defaultInstanceCalls = 0;

  void CheckAndFixDependenciesAsync(std::function<void(sw::sdk::DependencyStatus)> done) override {
    answer = std::move(done);
  }
  sw::sdk::AnalyticsApp DefaultInstance() override {
    ++defaultInstanceCalls;
    return {"[DEFAULT]"};
  }
  bool throws = false;  // a broken service: every event and property throws
  void LogEvent(const std::string& n, const std::vector<sw::sdk::Parameter>& p) override {
    // Thrown before anything is stored, so `events` holds only what was accepted.
    if (throws) throw std::runtime_error("analytics is down");
    events.push_back({n, p});
  }
  void SetUserProperty(const std::string& n, const std::string& v) override {
    if (throws) throw std::runtime_error("analytics is down");
    properties.emplace_back(n, v);
  }
  sw::sdk::Messaging& messaging() override { return messaging_; }
  sw::sdk::RemoteConfig& remoteConfig() override { return config; }
  /// The dependency answer from a worker thread, as a real platform gives it.
  void AnswerFromWorker(sw::sdk::DependencyStatus status) {
    // Call only after the game has asked, because an empty `answer` would throw inside the thread
    // and end the program. The join means the callback has finished, and its writes are visible,
    // when this returns. A callback that waits for the calling thread would therefore hang.
    std::thread worker([this, status] { answer(status); });
    worker.join();
  }
  int Count(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Logged& e : events) n += e.name == name;
    return n;
  }
  /// The value of parameter `name` of the events called `event`, as text.
  std::vector<std::string> Values(const std::string& event, const std::string& name) const {
    // Parameters holding another type are skipped, so the result can be shorter than Count(event).
    // The order is that of logging.
    std::vector<std::string> out;
    for (const Logged& e : events)
      if (e.name == event)
        for (const sw::sdk::Parameter& p : e.parameters)
          if (p.Name == name && std::holds_alternative<std::string>(p.Value))
            out.push_back(std::get<std::string>(p.Value));
    return out;
  }
};

struct FakeSocial : sw::sdk::SocialSdk {
  bool initialized = false;
  int activations = 0;
  std::function<void()> onComplete;
  std::function<void(bool)> onHide;
  bool IsInitialized() const override { return initialized; }
  // Only keeps the callbacks. The test plays the rest: it sets `initialized` and calls onComplete,
  // or onHide with the flag it wants.
  void Init(std::function<void()> c, std::function<void(bool)> h) override {
    onComplete = std::move(c);
    onHide = std::move(h);
  }
  void ActivateApp() override { ++activations; }
};

struct FakeAttribution : sw::sdk::AttributionSdk {
  std::vector<sw::sdk::AdRevenue> revenues;
  // While set, both calls throw before recording, which shows whether the game carries on without
  // the service.
  bool throws = false;
  void TrackAdRevenue(const sw::sdk::AdRevenue& r) override {
    if (throws) throw std::runtime_error("attribution is down");
    revenues.push_back(r);
  }
  // Event tokens in call order, apart from the ad revenues.
  std::vector<std::string> tokens;
  void TrackEvent(const std::string& token) override {
    if (throws) throw std::runtime_error("attribution is down");
    tokens.push_back(token);
  }
};

}  // namespace fakes
