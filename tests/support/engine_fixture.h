// Shared test fixture: a fresh headless engine per test and frame stepping.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/engine_internal.h"
#include "engine/core/log.h"

namespace sw::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
  /// Runs `frames` frames of 1/60 s (deterministic clock).
  static void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) Engine::Get().Tick(dt);
  }
  /// Runs frames until `seconds` of game time have passed.
  static void StepSeconds(double seconds, double dt = 1.0 / 60.0) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    Step(frames, dt);
  }
  /// Destroys what Destroy() queued now, as the end of a frame would, without
  /// running a frame: for teardowns whose objects must go before a reset
  /// takes the rest in creation order.
  static void FlushDestroys() { EngineInternal::FlushDestroys(); }
};

}  // namespace sw::test
