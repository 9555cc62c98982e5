// The frame loop around Engine::Tick. Headless it runs on a deterministic
// clock (every frame lasts exactly frameSeconds); a windowed backend drives
// the same steps from its real clock.
#pragma once

#include <functional>

namespace sw {

struct LoopOptions {
  int frames = -1;                    // -1: until Application::Quit()
  double frameSeconds = 1.0 / 60.0;   // headless frame length
  /// Runs after each frame (reports, screenshots, an automatic player).
  std::function<void(int frame)> afterFrame;
};

class AppLoop {
 public:
  /// One frame: main-thread queue, input sampling, then the engine's phases.
  static void Frame(double realDeltaSeconds);
  /// Runs frames on the deterministic clock; returns the number run. Ends with
  /// the quit path (OnApplicationQuit, then every object destroyed).
  static int RunHeadless(const LoopOptions& options);
};

}  // namespace sw
