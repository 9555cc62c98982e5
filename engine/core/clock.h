// The clock for code that needs "now": how long something took, and the
// calendar for names of files. Game time is Time's; this is the stopwatch
// and the wall.
//
// A headless engine (EngineConfig::headless, until the platform opens a
// window) reads the deterministic source, so two runs of the same frames
// time and name things alike: monotonic seconds are then
// Time::realtimeSinceStartup() and the calendar is kDeterministicEpoch plus
// those seconds. Engine::Reset and the platform choose the source; call
// UseDeterministic after them to override. While deterministic, call it from
// the main thread: it reads the frame clock.
#pragma once

#include <cstdint>

namespace sw {

class Clock {
 public:
  /// Seconds from an arbitrary start, never going back (the deterministic
  /// source starts again at 0 with Engine::Reset). For durations only.
  static double MonotonicSeconds();
  /// Whole seconds since 1970-01-01 00:00 UTC.
  static int64_t UnixSeconds();

  static void UseDeterministic(bool deterministic);
  static bool IsDeterministic();

  /// 2026-01-01 00:00:00 UTC: the calendar's start in the deterministic source.
  static constexpr int64_t kDeterministicEpoch = 1767225600;
};

}  // namespace sw
