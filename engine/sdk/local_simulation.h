// What the local stand-ins share: their settings, their random stream, the
// main-thread timers that make a load take time, the worker thread that
// does their file work, and the JSON-lines files they report into.
//
// In a browser page without threads (the page then needs no isolation
// headers) the worker's jobs queue up and run on the main thread, in
// posting order, in the next after-update phase: answers still come later
// than the call that asked, as a worker's would.
//
// Timers count real seconds (Time::realtimeSinceStartup), so an ad keeps
// loading while the game is paused, and a headless run (deterministic
// clock) sees the same answers in the same frames. Headless, each frame
// also waits for the worker, so its answers always reach the main-thread
// queue before the next frame drains it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>  // Required for: the lines of the report files

#include "engine/core/engine.h"
#include "engine/math/random.h"
#include "engine/sdk/ad_mediation_sdk.h"
#include "engine/sdk/outside_services_settings.h"

namespace sw::sdk {

class SdkScheduler final : public Subsystem {
 public:
  /// The one scheduler, registered with the engine on first use.
  static SdkScheduler& Get();

  /// Runs `work` on the main thread once `delayS` real seconds have passed
  /// (0: in this frame's after-update phase, or the next one's). `owner`
  /// names whose timer it is, for Cancel.
  void After(double delayS, const void* owner, std::function<void()> work);
  void Cancel(const void* owner);
  size_t PendingTimers() const { return timers_.size(); }

  /// Runs `work` on the worker thread, jobs in posting order.
  void RunOnWorker(std::function<void()> work);
  /// Blocks until the worker has run every job (also those posted meanwhile).
  /// Without a worker thread: runs them here.
  void WaitForWorker();
  /// Whether the jobs get a thread of their own (the default where the
  /// platform has threads) or run on the main thread (the browser's). Set
  /// before the first job; a switch runs what is queued first.
  void SetWorkerThread(bool threaded);
  bool HasWorkerThread() const { return threaded_; }

  void AfterUpdate() override;
  void OnEngineReset() override { timers_.clear(); }

 private:
  SdkScheduler();
  void WorkerLoop();
  /// The queued jobs on the calling thread; `all` also those they post.
  void RunQueuedHere(bool all);

  struct Timer {
    double due;
    uint64_t seq;
    const void* owner;
    std::function<void()> work;
  };
  std::vector<Timer> timers_;
  uint64_t seq_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool threaded_ = true;
  std::thread worker_;  // started with the first job; the scheduler lives to the end of the process
};

/// Appends one JSON object per line to a file in the data folder; the file
/// and its folder are made on the first line. Each line reaches the file
/// whole or not at all (a full disk takes back what it let through), and a
/// line torn by a crash is closed before the next one. At kMaxFileBytes the
/// file moves to "<stem>.1.jsonl" (replacing the one before) and a new one
/// starts, so a browser, which writes the data folder back whole on every
/// save, carries two small files at most. A write that fails is logged once
/// per file.
class JsonLinesFile {
 public:
  static constexpr uint64_t kMaxFileBytes = 512u << 10;

  explicit JsonLinesFile(std::string name) : name_(std::move(name)) {}
  /// Keys are written in the order given.
  void Append(const nlohmann::ordered_json& line);
  std::filesystem::path Path() const;
  /// Where the file goes when it is full ("analytics.1.jsonl").
  std::filesystem::path RotatedPath() const;

 private:
  std::string name_;
  bool reportedFailure_ = false;
};

class LocalSimulation {
 public:
  static LocalSimulation& Get();
  /// Settings read again, random stream restarted (Sdk::Reset).
  static void Reset();

  /// From the asset at first use; tests change it freely.
  OutsideServicesSettings settings;
  AdsMode mode = AdsMode::Live;

  /// The stand-ins' own stream, seeded from the engine's seed: ads never
  /// move the game's own draws, and the same seed gives the same ads.
  Random& random() { return random_; }
  double DrawLoadDelay();
  /// The error of a load that fails, or nothing for a filled one.
  std::optional<ErrorInfo> DrawLoadOutcome();
  bool DrawDisplayFailure();
  AdInfo DrawAdInfo(const std::string& adUnitId, const std::string& placement);

  JsonLinesFile analyticsFile{"analytics.jsonl"};
  JsonLinesFile attributionFile{"attribution.jsonl"};

 private:
  LocalSimulation();
  Random random_;
};

/// The folder under the data folder where the stand-ins write ("OutsideServices").
std::filesystem::path OutsideServicesDir();

}  // namespace sw::sdk
