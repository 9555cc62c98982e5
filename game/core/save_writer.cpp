#include "game/core/save_writer.h"

#include <span>
#include <utility>

#include "engine/platform/atomic_file.h"

namespace {
std::string WriteNow(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (sw::WriteFileAtomic(path, std::span<const uint8_t>(bytes), &error)) return {};
  return error.empty() ? std::string("the write failed") : error;
}

}  // namespace

// The browser's build without threads writes every save in the frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SW_SAVE_THREAD 0
#else
#define SW_SAVE_THREAD 1
#endif

SaveWriter& SaveWriter::Get() {
  static SaveWriter writer;
  return writer;
}

// At the process's end: the writes still waiting are made, but nothing is
// told (the log may be gone by then; the save manager flushes before it goes).
SaveWriter::~SaveWriter() { Stop(false); }

void SaveWriter::SetBackground(bool on) {
  if (on == background_) return;
  if (!on) {
    Stop(true);
    background_ = false;
    return;
  }
#if SW_SAVE_THREAD
  background_ = true;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
#endif
}

void SaveWriter::Stop(bool tell) {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();  // the writer empties the queue before it goes
  if (tell) Collect();
}

void SaveWriter::Write(std::string path, std::vector<uint8_t> bytes, Done done) {
  if (!background_) {
    const std::string error = WriteNow(path, bytes);
    if (done) done(error);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(path), std::move(bytes), std::move(done), {}});
  }
  wake_.notify_one();
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    lock.unlock();
    job.error = WriteNow(job.path, job.bytes);
    job.bytes = {};
    lock.lock();
    writing_ = false;
    finished_.push_back(std::move(job));
    ended_.notify_all();
  }
}

void SaveWriter::Collect() {
  std::vector<Job> done;  // nothing allocated in a frame with nothing to tell
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    done.swap(finished_);
  }
  // Outside the lock: a `done` may hand in another write.
  for (Job& job : done)
    if (job.done) job.done(job.error);
}

void SaveWriter::Flush() {
  if (thread_.joinable()) {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return queue_.empty() && !writing_; });
  }
  Collect();
}

size_t SaveWriter::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + finished_.size() + (writing_ ? 1 : 0);
}
