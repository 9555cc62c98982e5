// One game per data folder: an exclusive flock on "<folder>/swarmway.lock",
// held for as long as the FolderLock lives. The kernel drops the lock when
// the process ends in any way (a crash or SIGKILL included), so a lock is
// never left behind; the file itself stays and only names the last holder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace sw {

class FolderLock {
 public:
  enum class Result {
    Locked,  // this process holds the folder
    Busy,    // another process holds it
    Failed,  // the lock file cannot be made or locked (permissions, read-only, not a folder)
  };

  static constexpr const char* kFileName = "swarmway.lock";

  /// Takes the lock without waiting. On Busy `error` names the holder's pid
  /// when the file tells it; on Failed it says why.
  static Result Acquire(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock,
                        std::string* error = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  FolderLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::filesystem::path path_;
};

}  // namespace sw
