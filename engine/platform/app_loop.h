// The frame loop around Engine::Tick. Headless it runs on a deterministic
// clock (every frame lasts exactly frameSeconds); a windowed backend drives
// the same steps from its real clock.
#pragma once

#include <functional>

namespace sw {

struct LoopOptions {
  int frames = -1;                   // -1: until Application::Quit()
  double frameSeconds = 1.0 / 60.0;  // headless frame length
  /// Runs after each frame (reports, screenshots, an automatic player).
  std::function<void(int frame)> afterFrame;
  /// Runs once after the last frame, however the run ends (frame count, quit,
  /// a quit signal), while the scene still stands: the final report, the
  /// last frame's screenshot.
  std::function<void(int framesRun)> beforeShutdown;
};

class AppLoop {
 public:
  /// One frame: main-thread queue, input sampling, then the engine's phases.
  static void Frame(double realDeltaSeconds);
  /// Runs frames on the deterministic clock; returns the number run. A quit
  /// signal (QuitSignals) ends it like Application::Quit. Ends with the quit
  /// path (OnApplicationQuit, then every object destroyed).
  static int RunHeadless(const LoopOptions& options);
};

}  // namespace sw
