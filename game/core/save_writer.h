// Where the save files are written: in the caller's frame, or (once the game's
// loop turns it on) on one writer thread of its own, so that the fsyncs and
// renames of a save are not paid for in the frame that saves (the level's
// last). Either way each write is WriteFileAtomic (temporary file, fsync,
// rename, fsync of the folder), the writes of one file land in the order they
// were handed in, and what a write ends with (saved, or the error) is told on
// the main thread: at once in the caller's frame, else at the next Collect
// or Flush.
//
// Whoever reads or deletes save files Flushes first (the save manager does).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SaveWriter {
 public:
  /// What a write ended with: `error` is empty when it was saved.
  using Done = std::function<void(const std::string& error)>;

  static SaveWriter& Get();
  ~SaveWriter();

  /// Off at first: Write is done before it returns. Turning it off flushes.
  /// A build without threads (the browser's) always writes in the frame.
  void SetBackground(bool on);
  bool Background() const { return background_; }

  /// Replaces `path` with `bytes`; `done` runs on the calling thread.
  void Write(std::string path, std::vector<uint8_t> bytes, Done done);
  /// Runs the `done` of every write that has ended. Once a frame.
  void Collect();
  /// Waits until every write handed in has ended, then Collect.
  void Flush();
  /// Writes handed in and not yet collected.
  size_t Pending() const;

 private:
  struct Job {
    std::string path;
    std::vector<uint8_t> bytes;
    Done done;
    std::string error;
  };
  SaveWriter() = default;
  void Run();
  void Stop(bool tell);

  bool background_ = false;
  mutable std::mutex mutex_;
  std::condition_variable wake_, ended_;
  std::deque<Job> queue_;      // waiting for the writer, oldest first
  std::vector<Job> finished_;  // written, their `done` not yet run
  bool writing_ = false;       // the writer holds a job outside both lists
  bool stopping_ = false;
  std::thread thread_;
};
