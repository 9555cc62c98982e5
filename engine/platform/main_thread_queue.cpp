/*
 * Collects work posted from any thread and runs it, in posting order, on the thread that drains
 * the queue.
 */
#include "engine/platform/main_thread_queue.h"

#include <cassert>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace sw {

MainThreadQueue& MainThreadQueue::Get() {
  static MainThreadQueue shared;
  return shared;
}

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
  assert(!draining_ && "MainThreadQueue::Drain() called from work it is running; post the work instead");
  if (draining_) return 0;
  draining_ = true;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) {
      draining_ = false;
      return 0;
    }
    // Only the swap needs the mutex. Work runs unlocked and may post more, which waits in
    // `pending_` for the next drain.
    running_.swap(pending_);
  }
  for (auto& work : running_) {
    // Caught per item, so one failure neither skips the remaining work nor leaves `draining_` set.
    try {
      work();
    } catch (const std::exception& e) { Log::Error(std::string("Main-thread work failed: ") + e.what()); } catch (...) {
      Log::Error("Main-thread work failed with an unknown exception");
    }
  }
  size_t ran = running_.size();
  running_.clear();
  draining_ = false;
  return ran;
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace sw
