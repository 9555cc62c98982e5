/*
 * Runs the engine one step at a time and, headless, repeats that step with a fixed delta until a
 * frame count, quit request or quit signal stops it.
 */
#include "engine/platform/app_loop.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/quit_signals.h"

namespace sw {

void AppLoop::Frame(double realDeltaSeconds) {
  MainThreadQueue::Get().Drain();
  Input::Sample();
  Engine::Get().Tick(realDeltaSeconds);
}

int AppLoop::RunHeadless(const LoopOptions& options) {
  int frame = 0;
  while ((options.frames < 0 || frame < options.frames) && !QuitSignals::QuitOnSignal() &&
         !Application::quitRequested()) {
    Frame(options.frameSeconds);
    // Counted before the callback, so afterFrame receives 1 after the first frame.
    ++frame;
    if (options.afterFrame) options.afterFrame(frame);
  }
  if (options.beforeShutdown) options.beforeShutdown(frame);
  Engine::Get().Shutdown();
  return frame;
}

}  // namespace sw
