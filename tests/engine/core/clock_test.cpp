/*
 * Checks that the clock takes its time from counted frames in a headless engine and from the
 * system clocks in a windowed one. Engine::Reset picks the source from its config, Step advances
 * frame time, and the tests then read Clock. The engine is shared, so each scenario starts with a
 * Reset.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

namespace sw {
namespace {

using ClockTest = test::EngineTest;

double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST_F(ClockTest, HeadlessClockCountsTheFramesFromAFixedEpoch) {
  // Frame lengths exact in binary, so whole seconds fall where they should.
  struct Case {
    const char* name;
    int frames;
    double frameSeconds;
    double monotonic;
    int64_t unixAfterEpoch;
  };
  const Case cases[] = {
      {"Start", 0, 0.25, 0.0, 0},
      {"JustShortOfASecond", 3, 0.25, 0.75, 0},
      {"OneSecond", 4, 0.25, 1.0, 1},
      {"LongFrames", 10, 0.5, 5.0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame time adds up until a reset; without this one, OneSecond would follow three earlier
    // frames and read 1.75.
    Engine::Get().Reset();
    ASSERT_TRUE(Clock::IsDeterministic());
    Step(c.frames, c.frameSeconds);
    EXPECT_EQ(Clock::MonotonicSeconds(), c.monotonic);
    EXPECT_EQ(Clock::MonotonicSeconds(), Time::realtimeSinceStartup());
    EXPECT_EQ(Clock::UnixSeconds(), Clock::kDeterministicEpoch + c.unixAfterEpoch);
  }
}

TEST_F(ClockTest, WindowedEngineReadsTheSystemClocksAndResetChoosesAgain) {
  EngineConfig windowed;
  windowed.headless = false;
  Engine::Get().Reset(windowed);
  EXPECT_FALSE(Clock::IsDeterministic());
  Step(8, 0.25);  // frame time must not leak into the system source

  // The real time can't be known exactly, so each clock reading is bracketed by two direct ones.
  // This works only if both sides use the same clock, epoch and unit.
  const double steadyBefore = SteadyNow();
  const int64_t unixBefore = UnixNow();
  const double monotonic = Clock::MonotonicSeconds();
  const int64_t unix = Clock::UnixSeconds();
  const double steadyAfter = SteadyNow();
  const int64_t unixAfter = UnixNow();
  EXPECT_GE(monotonic, steadyBefore);
  EXPECT_LE(monotonic, steadyAfter);
  EXPECT_GE(unix, unixBefore);
  EXPECT_LE(unix, unixAfter);

  Clock::UseDeterministic(true);  // an explicit choice holds until the next reset
  // The 8 * 0.25 = 2 seconds stepped earlier were counted even while the system source was in use.
  EXPECT_EQ(Clock::UnixSeconds(), Clock::kDeterministicEpoch + 2);
  Engine::Get().Reset(windowed);
  EXPECT_FALSE(Clock::IsDeterministic());
  Engine::Get().Reset();
  EXPECT_TRUE(Clock::IsDeterministic());
  // The reset also cleared the two seconds of frame time.
  EXPECT_EQ(Clock::UnixSeconds(), Clock::kDeterministicEpoch);
}

}  // namespace
}  // namespace sw
