// The analytics platform: a dependency check, the default app, event
// logging and user properties, push messaging and remote configuration.
//
// Threads: the completion callbacks of the asynchronous operations
// (CheckAndFixDependenciesAsync, SetDefaultsAsync, FetchAsync) may run on a
// worker thread, as a real platform's continuations do; whoever touches game
// state in them hands the work to the main thread first (MainThreadQueue).
// The messaging events are raised on the main thread. Everything else is
// called from the main thread; RemoteConfig is safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/event.h"

namespace sw::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
/// The status named `name` (as DependencyStatusName gives it); false when unknown.
bool ParseDependencyStatus(const std::string& name, DependencyStatus& out);

/// The platform's app object once the dependencies are there.
struct AnalyticsApp {
  std::string Name;
};

struct Parameter {
  std::string Name;
  std::variant<std::string, int64_t, double> Value;
};

class Messaging {
 public:
  Event<std::string> TokenReceived;    ///< the registration token (a secret of the device: never log it)
  Event<std::string> MessageReceived;  ///< the sender of the message
};

/// A remote value as the game reads it.
using RemoteValue = std::variant<int64_t, double, bool, std::string>;

enum class ValueSource { Static, Default, Remote };

struct ConfigValue {
  double DoubleValue = 0.0;  ///< 0 for a key without a value, or a text that is not a number
  ValueSource Source = ValueSource::Static;
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  /// Replaces the defaults; `done` runs once they are in place (maybe on a worker thread).
  virtual void SetDefaultsAsync(std::map<std::string, RemoteValue> defaults, std::function<void()> done) = 0;
  /// Fetches the server's values unless the last fetch is younger than
  /// `maxCacheAgeS` (0: always asks). `done(success)` may run on a worker thread.
  virtual void FetchAsync(double maxCacheAgeS, std::function<void(bool success)> done) = 0;
  /// Makes the last fetched values the active ones; false when there was nothing new.
  virtual bool Activate() = 0;
  /// The active remote value, else the default, else the static 0.
  virtual ConfigValue GetValue(const std::string& key) const = 0;
};

class AnalyticsPlatform {
 public:
  virtual ~AnalyticsPlatform() = default;
  /// Checks (and repairs) what the platform needs on the device; `done` may
  /// run on a worker thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual AnalyticsApp DefaultInstance() = 0;
  virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual Messaging& messaging() = 0;
  virtual RemoteConfig& remoteConfig() = 0;
};

}  // namespace sw::sdk
