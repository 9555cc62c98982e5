// One game per data folder: an exclusive flock on the folder itself and on
// "<folder>/swarmway.lock", held for as long as the FolderLock lives. The
// kernel drops the locks when the process ends in any way (a crash or
// SIGKILL included), so a lock is never left behind; the file stays and
// names the last holder. Locking the folder too means that deleting the lock
// file while a game runs lets no second game in.
#pragma once

#include <sys/types.h>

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

  /// Whether this process still holds its folder: false (with one error line,
  /// the first time) once the folder was removed or replaced, when another
  /// game may take the new one. A deleted or replaced lock file is made and
  /// locked again (one warning line). Cheap: two stat calls.
  bool CheckStillHeld();
  /// CheckStillHeld() of the lock this process holds; true when it holds none.
  /// The saves call it before each write.
  static bool CheckHeldByThisProcess();

 private:
  FolderLock(int folderFd, int fd, std::filesystem::path path);
  int folderFd_;
  int fd_;
  std::filesystem::path path_;
  dev_t folderDev_ = 0;
  ino_t folderIno_ = 0;
  bool lost_ = false;
};

}  // namespace sw
