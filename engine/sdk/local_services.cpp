/*
 * Plays the ad, configuration, analytics, social and attribution services on this machine from
 * settings, random draws and local files. A request usually draws its outcome from LocalSimulation
 * at once and hands the answer to SdkScheduler, which delivers it from a timer or a worker, after
 * the call has returned. Timers carry their owner, so a destructor can cancel what still points at
 * it. Full-screen ads open an AdScreen whose hooks turn into SDK events; in Ready mode the events
 * come without a screen. Only the remote configuration shares its state between threads, under a
 * mutex.
 */
#include "engine/sdk/local_services.h"

#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/sdk/local_simulation.h"

namespace sw::sdk {

namespace {

LocalSimulation& Sim() { return LocalSimulation::Get(); }
SdkScheduler& Timers() { return SdkScheduler::Get(); }

}  // namespace

// ---- names --------------------------------------------------------------------------

std::string SdkConfiguration::ToString() const {
  // Gives for example {countryCode: US, testMode: true}.
  return std::string("{countryCode: ") + CountryCode + ", testMode: " + (IsTestModeEnabled ? "true" : "false") + "}";
}

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

namespace {
// The list ParseDependencyStatus searches. A new enumerator needs an entry here and a case in
// DependencyStatusName, or its name will not be recognised.
constexpr DependencyStatus kStatuses[] = {DependencyStatus::Available,
                                          DependencyStatus::UnavailableDisabled,
                                          DependencyStatus::UnavailableInvalid,
                                          DependencyStatus::UnavailableMissing,
                                          DependencyStatus::UnavailablePermission,
                                          DependencyStatus::UnavailableUpdaterequired,
                                          DependencyStatus::UnavailableUpdating,
                                          DependencyStatus::UnavailableOther};
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
  // default, so a compiler can warn about a missing case.
  return "UnavailableOther";
}

// Compares the whole name, case included. On an unknown name `out` keeps its value, which
// CheckAndFixDependenciesAsync relies on for its fallback.
bool ParseDependencyStatus(const std::string& name, DependencyStatus& out) {
  for (DependencyStatus s : kStatuses)
    if (name == DependencyStatusName(s)) {
      out = s;
      return true;
    }
  return false;
}

// ---- mediation ------------------------------------------------------------------------

LocalAdMediation::~LocalAdMediation() {
  // Pending timers capture this object and references to its events, so they go before anything
  // else is taken down.
  Timers().Cancel(this);
  if (screen_) {
    // The hooks capture this object too. They are emptied before Destroy, so a screen that lives a
    // little longer has nothing to call.
    screen_->onClicked = nullptr;
    screen_->onWatched = nullptr;
    screen_->onClosed = nullptr;
    Destroy(screen_->gameObject());
  }
  for (auto& [unit, banner] : banners_)
    if (banner.view) Destroy(banner.view->gameObject());
}

void LocalAdMediation::InitializeSdk() {
  // initializing_ stays set after the start, so a repeated call neither starts a second timer nor
  // raises the event again.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  // Outside Live mode the delay is 0, but the event still goes through a timer and comes after
  // this call has returned.
  const double delay = Sim().mode == AdsMode::Live ? Sim().settings.sdkInitDelayS : 0.0;
  Timers().After(delay, this, [this] {
    // Set before the event, because a handler may load ads at once and Load answers -5 while this
    // is false.
    initialized_ = true;
    SdkConfiguration config{Sim().settings.countryCode, true};
    OnSdkInitializedEvent.Raise(config);
  });
}

// Returns the member itself, not a copy, so the lambdas in Show can keep the reference while this
// object lives. The reward event is not part of the base type and has to be raised through
// Rewarded.
FullscreenAdEvents& LocalAdMediation::EventsOf(Format format) {
  return format == Format::Interstitial ? Interstitial : static_cast<FullscreenAdEvents&>(Rewarded);
}

// Adds an idle unit for an id not seen before; the const queries use FindUnit, which adds nothing.
LocalAdMediation::Unit& LocalAdMediation::UnitOf(Format format, const std::string& adUnitId) {
  return (format == Format::Interstitial ? interstitials_ : rewarded_)[adUnitId];
}

const LocalAdMediation::Unit* LocalAdMediation::FindUnit(Format format, const std::string& adUnitId) const {
  const auto& units = format == Format::Interstitial ? interstitials_ : rewarded_;
  auto it = units.find(adUnitId);
  return it == units.end() ? nullptr : &it->second;
}

bool LocalAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  const Unit* u = FindUnit(Format::Interstitial, adUnitId);
  return u && u->ready;
}

bool LocalAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
  const Unit* u = FindUnit(Format::Rewarded, adUnitId);
  return u && u->ready;
}

// One load attempt for either format. Outcome, delay and ad are drawn now and captured by the
// timer, which then only updates the unit and raises the matching event.
void LocalAdMediation::Load(const std::string& adUnitId, Format format) {
  Unit& unit = UnitOf(format, adUnitId);
  // A call dropped here gets no event of its own: during a load the running one answers, and for a
  // ready unit nothing is raised.
  if (unit.loading || unit.ready) return;  // one load per unit at a time, as the real SDK
  unit.loading = true;
  std::optional<ErrorInfo> error;
  double delay = 0.0;
  // Before initialisation the load fails with -5 through the usual failure event, without delay
  // and without drawing an outcome.
  if (!initialized_) {
    error = ErrorInfo{-5, "The SDK is not initialized"};
  } else {
    error = Sim().DrawLoadOutcome();
    if (Sim().mode == AdsMode::Live) delay = Sim().DrawLoadDelay();
  }
  // "Always ready": the ad is there now, the callback comes with the next timers.
  if (!error && Sim().mode == AdsMode::Ready) unit.ready = true;
  AdInfo info = Sim().DrawAdInfo(adUnitId, "");
  Timers().After(delay, this, [this, adUnitId, format, error, info] {
    Unit& u = UnitOf(format, adUnitId);
    // Cleared before the events, or a handler that loads again after a failure would be turned
    // away by the check at the top.
    u.loading = false;
    if (error) {
      u.ready = false;
      EventsOf(format).OnAdLoadFailedEvent.Raise(adUnitId, *error);
    } else {
      u.ready = true;
      EventsOf(format).OnAdLoadedEvent.Raise(adUnitId, info);
    }
  });
}

void LocalAdMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
  Show(adUnitId, placement, Format::Interstitial);
}

void LocalAdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
  Show(adUnitId, placement, Format::Rewarded);
}

// Has four ways out: refused, failed to display, played through at once in Ready mode, or opened
// as a screen. Each answers through timers, so the caller gets no event before Show returns.
void LocalAdMediation::Show(const std::string& adUnitId, const std::string& placement, Format format) {
  Unit& unit = UnitOf(format, adUnitId);
  AdInfo info = Sim().DrawAdInfo(adUnitId, placement);
  FullscreenAdEvents& events = EventsOf(format);
  // One screen slot serves both formats, so an interstitial also blocks a rewarded ad. A refusal
  // leaves the unit as it was: an ad turned away because another is showing stays ready.
  if (!unit.ready || screen_) {
    ErrorInfo error = screen_ ? ErrorInfo{-23, "Another ad is showing"} : ErrorInfo{-23, "The ad is not ready"};
    Timers().After(0.0, this,
                   [&events, adUnitId, error, info] { events.OnAdDisplayFailedEvent.Raise(adUnitId, error, info); });
    return;
  }
  // Used up before the display draw, so an ad that then fails to display has to be loaded again as
  // well.
  unit.ready = false;
  if (Sim().DrawDisplayFailure()) {
    Timers().After(0.0, this, [&events, adUnitId, info] {
      events.OnAdDisplayFailedEvent.Raise(adUnitId, ErrorInfo{-4205, "The ad failed to display"}, info);
    });
    return;
  }
  const bool rewarded = format == Format::Rewarded;
  Reward reward{Sim().settings.rewardLabel, Sim().settings.rewardAmount};
  if (Sim().mode == AdsMode::Ready) {
    // Watched in no time: shown, paid, rewarded and closed with the next timers.
    Timers().After(0.0, this, [this, &events, adUnitId, info, rewarded, reward] {
      events.OnAdDisplayedEvent.Raise(adUnitId, info);
      events.OnAdRevenuePaidEvent.Raise(adUnitId, info);
      if (rewarded) Rewarded.OnAdReceivedRewardEvent.Raise(adUnitId, reward, info);
      events.OnAdHiddenEvent.Raise(adUnitId, info);
    });
    return;
  }
  const OutsideServicesSettings& s = Sim().settings;
  AdScreenSpec spec;
  spec.kind = rewarded ? "REWARDED" : "INTERSTITIAL";
  spec.network = info.NetworkName;
  spec.rewarded = rewarded;
  // An interstitial gets the same value for both times, so it can be closed just when its
  // countdown ends.
  spec.lengthS = rewarded ? s.rewardedLengthS : s.interstitialCloseAfterS;
  // Open does not limit this time for rewarded ads, so it is done here: a skip after 30 s on a 15
  // s ad becomes 15, while a skip after 5 s stays 5 and allows an early close.
  spec.closableAfterS = rewarded ? std::min(s.rewardedSkipAfterS, s.rewardedLengthS) : s.interstitialCloseAfterS;
  AdScreen* screen = AdScreen::Open(spec);
  screen_ = screen;
  screen->onClicked = [&events, adUnitId, info] { events.OnAdClickedEvent.Raise(adUnitId, info); };
  if (rewarded)
    screen->onWatched = [this, adUnitId, reward, info] {
      Rewarded.OnAdReceivedRewardEvent.Raise(adUnitId, reward, info);
    };
  // The flag is ignored because hidden follows each close, early or not; the reward, if earned,
  // was already raised by onWatched. The timer lets PressClose finish first and is cancelled with
  // this object.
  screen->onClosed = [this, &events, adUnitId, info](bool) {
    Timers().After(0.0, this, [&events, adUnitId, info] { events.OnAdHiddenEvent.Raise(adUnitId, info); });
  };
  Timers().After(0.0, this, [&events, adUnitId, info] {
    events.OnAdDisplayedEvent.Raise(adUnitId, info);
    events.OnAdRevenuePaidEvent.Raise(adUnitId, info);
  });
}

void LocalAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition) {
  BannerSlot& banner = banners_[adUnitId];
  if (!banner.view) {
    BannerView* view = BannerView::Create(adUnitId);
    // Finds the slot at press time, so the event describes the creative loaded last and not the
    // one from when the banner was made.
    view->onClicked = [this, adUnitId] {
      auto it = banners_.find(adUnitId);
      if (it != banners_.end()) Banner.OnAdClickedEvent.Raise(adUnitId, it->second.info);
    };
    banner.view = view;
  }
  LoadBanner(adUnitId);
}

// Loads once and then sets a timer to call itself again after bannerRefreshS, on success and
// failure, shown or hidden. A banner created before initialisation reports -5 and gets a real draw
// in a later round.
void LocalAdMediation::LoadBanner(const std::string& adUnitId) {
  std::optional<ErrorInfo> error =
      initialized_ ? Sim().DrawLoadOutcome() : std::optional<ErrorInfo>(ErrorInfo{-5, "The SDK is not initialized"});
  double delay = Sim().mode == AdsMode::Live ? Sim().DrawLoadDelay() : 0.0;
  AdInfo info = Sim().DrawAdInfo(adUnitId, "");
  Timers().After(delay, this, [this, adUnitId, error, info] {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    BannerSlot& b = it->second;
    // A failed refresh leaves info and view alone, so the previous creative stays up.
    if (error) {
      Banner.OnAdLoadFailedEvent.Raise(adUnitId, *error);
    } else {
      b.info = info;
      if (b.view) b.view->SetCreative(info.NetworkName);
      Banner.OnAdLoadedEvent.Raise(adUnitId, info);
      // A load while the banner is hidden is no impression, so it pays nothing.
      if (b.shown) Banner.OnAdRevenuePaidEvent.Raise(adUnitId, info);
    }
    // A banner refreshes (or retries) by itself while it exists.
    Timers().After(Sim().settings.bannerRefreshS, this, [this, adUnitId] { LoadBanner(adUnitId); });
  });
}

void LocalAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  auto it = banners_.find(adUnitId);
  // An unknown unit is ignored, so the colour has to be set after CreateBanner.
  if (it != banners_.end() && it->second.view) it->second.view->SetBackgroundColor(color);
}

void LocalAdMediation::ShowBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  BannerSlot& b = it->second;
  if (b.view) b.view->SetVisible(true);
  // The first impression of a creative already there is paid now; later ones at each refresh.
  if (!b.shown && b.view && b.view->hasCreative()) {
    AdInfo info = b.info;
    Timers().After(0.0, this, [this, adUnitId, info] { Banner.OnAdRevenuePaidEvent.Raise(adUnitId, info); });
  }
  // Set after the check above, so showing a visible banner again pays nothing, while hiding and
  // showing it pays once more. It is set without a creative too, and then LoadBanner pays when one
  // arrives.
  b.shown = true;
}

void LocalAdMediation::HideBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  // Stops the payments only; the refresh timer goes on, so a newer creative may be there at the
  // next show.
  it->second.shown = false;
  if (it->second.view) it->second.view->SetVisible(false);
}

BannerView* LocalAdMediation::banner(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it == banners_.end() ? nullptr : it->second.view.Get();
}

// ---- app-open ads ----------------------------------------------------------------------

// The screen, if any, holds this ad until it closes; nothing to take down here.
LocalAppOpenAd::~LocalAppOpenAd() { Timers().Cancel(this); }

void LocalAppOpenAd::Show() {
  // Needs the ad to be owned by a shared_ptr, as Load creates it; otherwise shared_from_this
  // throws.
  std::shared_ptr<LocalAppOpenAd> self = shared_from_this();
  if (shown_) {
    Timers().After(0.0, this,
                   [self] { self->OnAdFullScreenContentFailed.Raise(AdError{"The ad has already been shown."}); });
    return;
  }
  // Set before the checks below, so a failed attempt uses the ad up too and another Show reports
  // that it has already been shown.
  shown_ = true;
  // Counts the screens of the mediation as well as app-open ones. If one is open, the display
  // failure is not drawn at all.
  if (AdScreen::OpenCount() > 0 || Sim().DrawDisplayFailure()) {
    Timers().After(0.0, this,
                   [self] { self->OnAdFullScreenContentFailed.Raise(AdError{"The ad could not be presented."}); });
    return;
  }
  double revenue = Sim().DrawAdInfo(unit_, "").Revenue;
  // Converts dollars to micros: 0.25 becomes 250000. The cast drops any fraction of a micro.
  AdValue value{"USD", static_cast<int64_t>(revenue * 1'000'000.0)};
  // The raises hold `self`: a handler may drop the game's last reference.
  auto opened = [self, value] {
    self->OnAdFullScreenContentOpened.Raise();
    self->OnAdImpressionRecorded.Raise();
    self->OnAdPaid.Raise(value);
  };
  if (Sim().mode == AdsMode::Ready) {
    // Opened, impression, paid and closed follow one another in a single timer, in the order a
    // real screen would give them.
    Timers().After(0.0, this, [self, opened] {
      opened();
      self->OnAdFullScreenContentClosed.Raise();
    });
    return;
  }
  AdScreenSpec spec;
  spec.kind = "APP OPEN";
  spec.network = network_;
  spec.lengthS = Sim().settings.appOpenCloseAfterS;
  spec.closableAfterS = Sim().settings.appOpenCloseAfterS;
  AdScreen* screen = AdScreen::Open(spec);
  screen_ = screen;
  // The screen closes on its own object's time: keep this ad until its last event.
  screen->onClosed = [self](bool) {
    // The owner is the ad itself, and the captured `self` keeps it alive until the closed event
    // has been raised.
    Timers().After(0.0, self.get(), [self] { self->OnAdFullScreenContentClosed.Raise(); });
  };
  Timers().After(0.0, this, opened);
}

LocalAppOpenAdSdk::~LocalAppOpenAdSdk() { Timers().Cancel(this); }

void LocalAppOpenAdSdk::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest&, LoadCallback callback) {
  std::optional<ErrorInfo> error = Sim().DrawLoadOutcome();
  double delay = Sim().mode == AdsMode::Live ? Sim().DrawLoadDelay() : 0.0;
  std::string network = Sim().DrawAdInfo(adUnitId, "").NetworkName;
  // The ad is created only when the timer fires, and the callback receives the sole reference: if
  // it does not keep the pointer, the ad is destroyed on return. Destroying the SDK cancels the
  // callback.
  Timers().After(delay, this, [adUnitId, error, network, callback] {
    if (!callback) return;
    if (error)
      callback(nullptr, AdError{error->Code == 204 ? "No fill." : error->Message});
    else
      callback(std::make_shared<LocalAppOpenAd>(adUnitId, network), std::nullopt);
  });
}

// ---- app state --------------------------------------------------------------------------

namespace {
class AppStateListener final : public Component {
 public:
  // Points at the notifier's own event. The notifier clears it in its destructor, because this
  // object may outlive it for a moment.
  Event<AppState>* target = nullptr;

 protected:
  void OnApplicationPause(bool paused) override {
    if (target) target->Raise(paused ? AppState::Background : AppState::Foreground);
  }
};
}  // namespace

LocalAppStateNotifier::~LocalAppStateNotifier() {
  if (listener_) {
    // The cast holds because EnsureListener stores an AppStateListener in this Ref.
    static_cast<AppStateListener*>(listener_.Get())->target = nullptr;
    Destroy(listener_->gameObject());
  }
}

Event<AppState>& LocalAppStateNotifier::AppStateChanged() {
  // The listener is made when someone first asks for the event, so the notifier costs no object
  // until it is used.
  EnsureListener();
  return changed_;
}

void LocalAppStateNotifier::EnsureListener() {
  // Keeps it to one listener, since two would raise each change twice; if the object has gone, a
  // new one is made.
  if (listener_) return;
  GameObject* go = GameObject::Create("AppStateListener");
  DontDestroyOnLoad(go);
  auto* listener = go->AddComponent<AppStateListener>();
  listener->target = &changed_;
  listener_ = listener;
}

// ---- remote configuration -----------------------------------------------------------------

LocalRemoteConfig::LocalRemoteConfig() {
  const OutsideServicesSettings& s = Sim().settings;
  // Reachability and the file path are settled here. A local file that appears later is not
  // noticed, but the contents of the chosen file are read at fetch time, so edits to it do count.
  reachable_ = s.remoteConfigReachable;
  std::filesystem::path local = OutsideServicesDir() / "remote_config.json";
  std::error_code ec;
  // With the error code, exists does not throw; a path that cannot be checked counts as absent and
  // the packaged asset is used.
  serverFile_ = std::filesystem::exists(local, ec) ? local.string() : Resources::FileFor(s.remoteConfigAsset).string();
}

void LocalRemoteConfig::SetDefaultsAsync(std::map<std::string, RemoteValue> defaults, std::function<void()> done) {
  // The lambda is mutable so that the map can be moved out of its capture instead of being copied.
  Timers().RunOnWorker([this, defaults = std::move(defaults), done = std::move(done)]() mutable {
    {
      std::lock_guard lock(mutex_);
      defaults_ = std::move(defaults);
    }
    // Runs after the inner block has released the lock, so the callback may read values from this
    // object.
    if (done) done();
  });
}

bool LocalRemoteConfig::ReadServerValues(std::map<std::string, RemoteValue>& out, std::string& error) const {
  if (!reachable_) {
    error = "the server cannot be reached";
    return false;
  }
  // A regular file of a sane size only, opened without waiting: a named pipe
  // or a device in its place must not hold the worker (and with it the
  // quit) or fill the memory.
  std::vector<uint8_t> bytes;
  std::string why;
  switch (ReadFileStatus(serverFile_, bytes, &why, kMaxServerFileBytes)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      error = "no server values at " + serverFile_;
      return false;
    // Each other status is passed on with the reason given by the reader.
    default:
      error = why;
      return false;
  }
  return ParseServerValues(bytes, serverFile_, out, error);
}

bool LocalRemoteConfig::ParseServerValues(std::span<const uint8_t> bytes, const std::string& name,
                                          std::map<std::string, RemoteValue>& out, std::string& error) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // line tests, and nothing is thrown on the worker.
  nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = name + " is not a JSON object";
    return false;
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    const nlohmann::json& v = it.value();
    // The order matters for numbers: is_number is true for integers too, so they are tested first,
    // and 3 is kept as int64_t while 3.5 becomes a double. Null, arrays and objects match no
    // branch and are skipped, so GetValue falls back to the default for such a key.
    if (v.is_boolean())
      out[it.key()] = v.get<bool>();
    else if (v.is_number_integer())
      out[it.key()] = v.get<int64_t>();
    else if (v.is_number())
      out[it.key()] = v.get<double>();
    else if (v.is_string())
      out[it.key()] = v.get<std::string>();
  }
  return true;
}

void LocalRemoteConfig::FetchAsync(double maxCacheAgeS, std::function<void(bool)> done) {
  Timers().RunOnWorker([this, maxCacheAgeS, done = std::move(done)] {
    {
      // No clock here: a positive cache age keeps what one fetch brought.
      std::lock_guard lock(mutex_);
      // Only zero or positive matters. With 3600, the first fetch reads the file and later ones do
      // not; with 0, each fetch reads it. A failed fetch leaves everFetched_ unset, so the next
      // one tries again.
      if (maxCacheAgeS > 0 && everFetched_) {
        if (done) done(true);
        return;
      }
    }
    std::map<std::string, RemoteValue> values;
    std::string error;
    // Reads and parses without the lock, so GetValue on the main thread does not wait for the
    // disk.
    bool ok = ReadServerValues(values, error);
    {
      std::lock_guard lock(mutex_);
      // Written on success too, when it is empty, so an old error does not outlive a good fetch.
      lastError_ = error;
      if (ok) {
        // Only parked here: GetValue does not see these values before Activate. A failed read
        // leaves an earlier result that still waits for activation.
        fetched_ = std::move(values);
        everFetched_ = true;
      }
    }
    if (done) done(ok);
  });
}

bool LocalRemoteConfig::Activate() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return false;
  // Replaces the whole set without merging, so a key the new values lack goes back to its default.
  active_ = std::move(*fetched_);
  // A moved-from optional still counts as filled. Without the reset, the next Activate would put
  // the emptied map in place and report new values.
  fetched_.reset();
  return true;
}

namespace {
// Turns each kind of value into a number: true gives 1, false gives 0, and text is parsed.
double AsDouble(const RemoteValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
  const std::string& s = std::get<std::string>(v);
  try {
    size_t used = 0;
    double d = std::stod(s, &used);
    // Only text that is a number to its last character counts: "2.5" gives 2.5, but "2.5x" stops
    // after 3 of 4 characters and gives 0. Text without a number, or one out of range, makes stod
    // throw and gives 0 as well.
    return used == s.size() ? d : 0.0;
  } catch (...) { return 0.0; }
}
}  // namespace

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  // A remote value wins even if it is text that is no number: it then reads as 0 with source
  // Remote and does not fall back to the default.
  if (auto it = active_.find(key); it != active_.end()) return {AsDouble(it->second), ValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {AsDouble(it->second), ValueSource::Default};
  return {};
}

std::string LocalRemoteConfig::LastFetchError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

// ---- analytics -------------------------------------------------------------------------------

LocalAnalytics::~LocalAnalytics() { Timers().Cancel(this); }

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  // The result is ignored on purpose of the fallback: an unknown name in the settings leaves
  // Available.
  ParseDependencyStatus(Sim().settings.dependencyStatus, status);
  // The status is worked out on the calling thread and captured by value, so the worker does not
  // touch the settings.
  Timers().RunOnWorker([status, done = std::move(done)] {
    if (done) done(status);
  });
}

AnalyticsApp LocalAnalytics::DefaultInstance() {
  // The token goes out once in the life of this object; later calls just return the app. Because
  // of the timer, a handler subscribed right after this call still receives it.
  if (!tokenSent_) {
    // The device's registration token arrives soon after the app is there.
    tokenSent_ = true;
    std::string token;
    static const char* kHex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += kHex[Sim().random().Range(0, 16)];
    Timers().After(0.0, this, [this, token] { messaging_.TokenReceived.Raise(token); });
  }
  return {"[DEFAULT]"};
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  // In the order the game gave them: the catalogue's order, not the alphabet's.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Writes each value with its own type, so numbers stay numbers in the file. If a name occurs
  // twice, the later value replaces the earlier one.
  for (const Parameter& p : parameters) std::visit([&](const auto& v) { params[p.Name] = v; }, p.Value);
  Sim().analyticsFile.Append({{"time", Time::realtimeSinceStartup()}, {"event", name}, {"parameters", params}});
}

// Goes to the same file as the events; a reader tells the lines apart by the key "property" or
// "event".
void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Sim().analyticsFile.Append({{"time", Time::realtimeSinceStartup()}, {"property", name}, {"value", value}});
}

// ---- social and attribution ----------------------------------------------------------------------

LocalSocial::~LocalSocial() { Timers().Cancel(this); }

void LocalSocial::Init(std::function<void()> onComplete, std::function<void(bool)> onHideUnity) {
  onHideUnity_ = std::move(onHideUnity);
  // This delay applies in each mode, unlike the start of the ad SDK, which waits only in Live
  // mode.
  Timers().After(Sim().settings.socialInitDelayS, this, [this, onComplete = std::move(onComplete)] {
    // onComplete runs after a failed start too, so it has to check the initialised state, which is
    // set before the call.
    initialized_ = Sim().settings.socialInitSucceeds;
    if (onComplete) onComplete();
  });
}

void LocalAttribution::TrackAdRevenue(const AdRevenue& r) {
  // The fields sit in an object of their own under "adRevenue", which sets these lines apart from
  // the milestones that TrackEvent writes to the same file under "event".
  Sim().attributionFile.Append({{"time", Time::realtimeSinceStartup()},
                                {"adRevenue",
                                 {{"source", r.Source},
                                  {"revenue", r.Revenue},
                                  {"currency", r.Currency},
                                  {"network", r.AdRevenueNetwork},
                                  {"adUnit", r.AdRevenueUnit},
                                  {"placement", r.AdRevenuePlacement}}}});
}

void LocalAttribution::TrackEvent(const std::string& eventToken) {
  Sim().attributionFile.Append({{"time", Time::realtimeSinceStartup()}, {"event", eventToken}});
}

}  // namespace sw::sdk
