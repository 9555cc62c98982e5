#include "engine/sdk/local_simulation.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: write(), pread(), ftruncate(), close()

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    case AdsMode::Live:
      return "live";
    case AdsMode::Ready:
      return "ready";
    case AdsMode::None:
      return "none";
  }
  return "live";
}

// Compares against AdsModeName, so the spellings live in one place. On an unknown name `out` keeps
// its value, which the LocalSimulation constructor relies on to stay Live.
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
  if (loadDelayMinS < 0 || loadDelayMaxS < loadDelayMinS)
    return "loadDelayMinS..loadDelayMaxS must be a range of seconds";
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
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  threaded_ = false;  // a page without threads: the main thread's queue
#endif
  constexpr int kLast = 1 << 20;
  Engine::Get().AddSubsystem(this, kLast, static_cast<int>(SubsystemOrder::FrameRoutines) + 50, kLast, kLast);
}

// The list has no lock, so this and Cancel belong to the main thread. `owner` is only compared,
// not dereferenced; an owner captured by its work must call Cancel before it dies.
void SdkScheduler::After(double delayS, const void* owner, std::function<void()> work) {
  timers_.push_back({Time::realtimeSinceStartup() + std::max(0.0, delayS), seq_++, owner, std::move(work)});
}

void SdkScheduler::Cancel(const void* owner) {
  std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner; });
}

void SdkScheduler::AfterUpdate() {
  if (!threaded_)
    RunQueuedHere(Clock::IsDeterministic());
  else if (Clock::IsDeterministic())
    WaitForWorker();
  const double now = Time::realtimeSinceStartup();
  // Due timers in order; work that adds timers (or cancels) does not disturb the walk.
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->due <= now &&
          (next == timers_.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq)))
        next = it;
    if (next == timers_.end()) return;
    std::function<void()> work = std::move(next->work);
    timers_.erase(next);
    work();
  }
}

void SdkScheduler::RunOnWorker(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(work));
  if (!threaded_) return;  // the next after-update phase runs it
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  wake_.notify_one();
}

void SdkScheduler::WaitForWorker() {
  if (!threaded_) {
    RunQueuedHere(true);
    return;
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void SdkScheduler::SetWorkerThread(bool threaded) {
  if (threaded == threaded_) return;
  WaitForWorker();
  threaded_ = threaded;
}

void SdkScheduler::RunQueuedHere(bool all) {
  // A job that posts another (a fetch after the defaults) has it run in this
  // call only when `all`; otherwise it waits for the next frame.
  size_t left;
  {
    std::lock_guard lock(mutex_);
    left = jobs_.size();
  }
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty() || (!all && left == 0)) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      if (left > 0) --left;
    }
    try {
      job();
    } catch (...) {
      // As on the worker: a job that throws loses its own answer only.
    }
  }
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
    // The lock stays held from here to the next wait, by which time `job` and its captures are
    // destroyed, so nothing of the last job is left when WaitForWorker returns.
    if (jobs_.empty()) idle_.notify_all();
  }
}

// ---- report files ----------------------------------------------------------------

std::filesystem::path OutsideServicesDir() { return Paths::DataDir() / "OutsideServices"; }

std::filesystem::path JsonLinesFile::Path() const { return OutsideServicesDir() / name_; }

std::filesystem::path JsonLinesFile::RotatedPath() const {
  const std::filesystem::path name(name_);
  return OutsideServicesDir() / (name.stem().string() + ".1" + name.extension().string());
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
  const std::filesystem::path path = Path();
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  auto failed = [&](const std::string& why) {
    if (!reportedFailure_) Log::Error("[SDK] Cannot write to " + path.string() + ": " + why);
    reportedFailure_ = true;
  };
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<uint64_t>(info.st_size) + text.size() > kMaxFileBytes) {
    std::filesystem::rename(path, RotatedPath(), ec);
    if (ec) return failed("it is full and cannot be moved aside (" + ec.message() + ")");
  }
  // O_NONBLOCK: a named pipe put in the file's place fails instead of waiting.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return failed(std::strerror(errno));
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return failed("not a regular file");
  }
  const off_t before = info.st_size;
  // A line that an earlier run left without its end is ended first, so it
  // stays one torn line and does not swallow this one.
  char last = '\n';
  if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n') text.insert(text.begin(), '\n');
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const int why = errno;
  if (written < text.size()) {
    // Whole or not at all: what got through is taken back.
    if (written > 0 && ::ftruncate(fd, before) != 0) {
      // Left torn: the next line ends it first, and readers skip it.
    }
    ::close(fd);
    return failed(why ? std::strerror(why) : "the disk is full");
  }
  ::close(fd);
}

// ---- simulation ------------------------------------------------------------------

namespace {
std::unique_ptr<LocalSimulation>& SimulationSlot() {
  static std::unique_ptr<LocalSimulation> slot;
  return slot;
}
}  // namespace

LocalSimulation::LocalSimulation() : random_(Random::Get().Seed() ^ 0xad5ad5ad5ad5ad5ull) {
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
