#include "engine/core/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/core/time.h"

namespace sw {

namespace {
std::atomic<bool> deterministic{true};  // as a fresh engine is headless
}  // namespace

double Clock::MonotonicSeconds() {
  if (deterministic.load(std::memory_order_relaxed)) return Time::realtimeSinceStartup();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t Clock::UnixSeconds() {
  if (deterministic.load(std::memory_order_relaxed))
    return kDeterministicEpoch + static_cast<int64_t>(std::floor(Time::realtimeSinceStartup()));
  // Since C++20 the system clock's epoch is the Unix epoch.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Clock::UseDeterministic(bool value) { deterministic.store(value, std::memory_order_relaxed); }

bool Clock::IsDeterministic() { return deterministic.load(std::memory_order_relaxed); }

}  // namespace sw
