// Work handed to the main thread from other threads (remote configuration
// answers, ad callbacks). Post from any thread; the frame loop calls Drain()
// once per frame at a fixed point, and the work runs there, on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace sw {

class MainThreadQueue {
 public:
  /// The queue the game's frame loop drains.
  static MainThreadQueue& Get();

  /// Queues `work` for the next Drain(). Safe from any thread; work posted while
  /// Drain() runs waits for the following Drain().
  void Post(std::function<void()> work);
  /// Runs the queued work in posting order on the calling (main) thread. An exception
  /// thrown by one piece of work is logged and the rest still run. Returns how many ran.
  size_t Drain();
  /// Work waiting for the next Drain().
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;  // only touched by Drain; keeps its capacity
  bool draining_ = false;                       // main thread only
};

}  // namespace sw
