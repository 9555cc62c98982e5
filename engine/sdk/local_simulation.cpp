#include "engine/sdk/local_simulation.h"

#include <algorithm>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/sdk/analytics_platform.h"

namespace sw::sdk {

// ---- settings ------------------------------------------------------------------

const char* AdsModeName(AdsMode mode) {
  switch (mode) {
    case AdsMode::Live: return "live";
    case AdsMode::Ready: return "ready";
    case AdsMode::None: return "none";
  }
  return "live";
}

bool ParseAdsMode(const std::string& name, AdsMode& out) {
  for (AdsMode m : {AdsMode::Live, AdsMode::Ready, AdsMode::None})
    if (name == AdsModeName(m)) {
      out = m;
      return true;
    }
  return false;
}

std::string OutsideServicesSettings::FindDamage() const {
  AdsMode mode;
  if (!ParseAdsMode(adsMode, mode)) return "adsMode must be live, ready or none";
  auto share = [](float v) { return v >= 0.0f && v <= 1.0f; };
  if (!share(loadFailureRate) || !share(fillRate) || !share(displayFailureRate))
    return "loadFailureRate, fillRate and displayFailureRate must lie between 0 and 1";
  if (loadDelayMinS < 0 || loadDelayMaxS < loadDelayMinS) return "loadDelayMinS..loadDelayMaxS must be a range of seconds";
  if (sdkInitDelayS < 0 || socialInitDelayS < 0 || interstitialCloseAfterS < 0 || rewardedLengthS < 0 ||
      rewardedSkipAfterS < 0 || appOpenCloseAfterS < 0 || bannerRefreshS <= 0)
    return "delays must not be negative (bannerRefreshS above 0)";
  if (revenueMinUsd < 0 || revenueMaxUsd < revenueMinUsd) return "revenueMinUsd..revenueMaxUsd must be a range";
  if (networks.empty()) return "networks must name at least one network";
  DependencyStatus status;
  if (!ParseDependencyStatus(dependencyStatus, status)) return "dependencyStatus is not a known status";
  return "";
}

// ---- scheduler -------------------------------------------------------------------

SdkScheduler& SdkScheduler::Get() {
  // Never destroyed: the engine (a static too) may still list it at exit.
  static SdkScheduler* scheduler = new SdkScheduler();
  return *scheduler;
}

SdkScheduler::SdkScheduler() {
  constexpr int kLast = 1 << 20;
  Engine::Get().AddSubsystem(this, kLast, static_cast<int>(SubsystemOrder::FrameRoutines) + 50, kLast, kLast);
}

void SdkScheduler::After(double delayS, const void* owner, std::function<void()> work) {
  timers_.push_back({Time::realtimeSinceStartup() + std::max(0.0, delayS), seq_++, owner, std::move(work)});
}

void SdkScheduler::Cancel(const void* owner) {
  std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner; });
}

void SdkScheduler::AfterUpdate() {
  if (Clock::IsDeterministic()) WaitForWorker();
  const double now = Time::realtimeSinceStartup();
  // Due timers in order; work that adds timers (or cancels) does not disturb the walk.
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->due <= now && (next == timers_.end() || it->due < next->due ||
                             (it->due == next->due && it->seq < next->seq)))
        next = it;
    if (next == timers_.end()) return;
    std::function<void()> work = std::move(next->work);
    timers_.erase(next);
    work();
  }
}

void SdkScheduler::RunOnWorker(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  jobs_.push_back(std::move(work));
  wake_.notify_one();
}

void SdkScheduler::WaitForWorker() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void SdkScheduler::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return !jobs_.empty(); });
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    try {
      job();
    } catch (...) {
      // A job that throws loses its own answer only; the worker goes on.
    }
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

// ---- report files ----------------------------------------------------------------

std::filesystem::path OutsideServicesDir() { return Paths::DataDir() / "OutsideServices"; }

std::filesystem::path JsonLinesFile::Path() const { return OutsideServicesDir() / name_; }

void JsonLinesFile::Append(const nlohmann::json& line) {
  std::filesystem::path path = Path();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out.flush();
  if (out) return;
  if (!reportedFailure_) Log::Error("[SDK] Cannot write to " + path.string());
  reportedFailure_ = true;
}

// ---- simulation ------------------------------------------------------------------

namespace {
std::unique_ptr<LocalSimulation>& SimulationSlot() {
  static std::unique_ptr<LocalSimulation> slot;
  return slot;
}
}  // namespace

LocalSimulation::LocalSimulation() : random_(Random::Shared().Seed() ^ 0xad5ad5ad5ad5ad5ull) {
  if (const auto* loaded = Resources::Load<OutsideServicesSettings>("Settings/OutsideServicesSettings"))
    settings = *loaded;
  ParseAdsMode(settings.adsMode, mode);
}

LocalSimulation& LocalSimulation::Get() {
  auto& slot = SimulationSlot();
  if (!slot) slot.reset(new LocalSimulation());
  return *slot;
}

void LocalSimulation::Reset() { SimulationSlot().reset(); }

double LocalSimulation::DrawLoadDelay() { return random_.Range(settings.loadDelayMinS, settings.loadDelayMaxS); }

std::optional<ErrorInfo> LocalSimulation::DrawLoadOutcome() {
  if (mode == AdsMode::None) return ErrorInfo{204, "No fill"};
  if (mode == AdsMode::Ready) return std::nullopt;
  // Both draws always happen, so one setting never shifts the other's outcomes.
  float failure = random_.Value();
  float fill = random_.Value();
  if (settings.loadFailureRate >= 1.0f || failure < settings.loadFailureRate)
    return ErrorInfo{-1009, "No network connection"};
  if (settings.fillRate < 1.0f && fill >= settings.fillRate) return ErrorInfo{204, "No fill"};
  return std::nullopt;
}

bool LocalSimulation::DrawDisplayFailure() {
  if (mode != AdsMode::Live) return false;
  float draw = random_.Value();
  return settings.displayFailureRate >= 1.0f || draw < settings.displayFailureRate;
}

AdInfo LocalSimulation::DrawAdInfo(const std::string& adUnitId, const std::string& placement) {
  AdInfo info;
  const auto& networks = settings.networks;
  info.NetworkName = networks.empty() ? "LocalNet Red" : networks[random_.Range(0, static_cast<int>(networks.size()))];
  double t = random_.Value();
  info.Revenue = settings.revenueMinUsd + (settings.revenueMaxUsd - settings.revenueMinUsd) * t;
  info.AdUnitIdentifier = adUnitId;
  info.Placement = placement;
  return info;
}

}  // namespace sw::sdk
