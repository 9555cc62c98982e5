#include "engine/platform/folder_lock.h"

#include <fcntl.h>     // Required for: open()
#include <sys/file.h>  // Required for: flock()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: close(), ftruncate(), pwrite(), pread(), getpid()

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace sw {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// The lock this process holds (the game holds at most one).
FolderLock* gHeld = nullptr;

// The pid the holder wrote into the file, or empty.
std::string HolderPid(int fd) {
  char text[32] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string pid;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid;
}

// The pid named by the lock file in `folder`, or empty.
std::string HolderPidIn(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return {};
  std::string pid = HolderPid(fd);
  ::close(fd);
  return pid;
}

std::string BusyText(const std::string& pid) {
  return pid.empty() ? std::string("held by another process") : "held by process " + pid;
}

// Opens (or makes) the lock file and locks it: the fd, or -1 with `result` and `why` set.
int OpenLockFile(const std::filesystem::path& path, FolderLock::Result& result, std::string& why) {
  // O_NOFOLLOW: a link planted in the lock file's place is not followed.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    result = FolderLock::Result::Failed;
    why = "cannot open " + path.string() + ": " + ErrnoText(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result = FolderLock::Result::Failed;
    why = path.string() + " is not a regular file";
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    std::string pid = err == EWOULDBLOCK ? HolderPid(fd) : std::string();
    ::close(fd);
    result = err == EWOULDBLOCK ? FolderLock::Result::Busy : FolderLock::Result::Failed;
    why = err == EWOULDBLOCK ? BusyText(pid) : "cannot lock " + path.string() + ": " + ErrnoText(err);
    return -1;
  }
  // Only a note for the next one who finds the folder busy; the lock is the flock.
  std::string note = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, note.data(), note.size(), 0);
    (void)written;  // a lock file that cannot hold the note still locks
  }
  return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FolderLock::FolderLock(int folderFd, int fd, std::filesystem::path path)
    : folderFd_(folderFd), fd_(fd), path_(std::move(path)) {
  struct stat info {};
  if (::fstat(folderFd_, &info) == 0) {
    folderDev_ = info.st_dev;
    folderIno_ = info.st_ino;
  }
  gHeld = this;
}

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock,
                                       std::string* error) {
  auto fail = [&](Result result, std::string why) {
    if (error) *error = std::move(why);
    return result;
  };
  lock.reset();
  std::filesystem::path path = folder / kFileName;
  // The folder first: it stays locked whatever happens to the file in it.
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return fail(Result::Failed, "cannot open " + path.string() + ": " + ErrnoText(errno));
  if (::flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(folderFd);
    if (err == EWOULDBLOCK) return fail(Result::Busy, BusyText(HolderPidIn(path)));
    return fail(Result::Failed, "cannot lock " + folder.string() + ": " + ErrnoText(err));
  }
  // The file as well: a game that locks only the file still sees this one.
  Result result = Result::Locked;
  std::string why;
  int fd = OpenLockFile(path, result, why);
  if (fd < 0) {
    ::close(folderFd);
    return fail(result, why);
  }
  lock.reset(new FolderLock(folderFd, fd, std::move(path)));
  return Result::Locked;
}

FolderLock::~FolderLock() {
  if (gHeld == this) gHeld = nullptr;
  if (fd_ >= 0) ::close(fd_);
  if (folderFd_ >= 0) ::close(folderFd_);
}

bool FolderLock::CheckStillHeld() {
  if (lost_) return false;
  const std::filesystem::path folder = path_.parent_path();
  struct stat now {
  }, held{};
  held.st_dev = folderDev_;
  held.st_ino = folderIno_;
  if (::stat(folder.c_str(), &now) != 0 || !SameFile(now, held)) {
    lost_ = true;
    Log::Error("The data folder " + folder.string() +
               " was removed or replaced while the game ran: its lock is lost, another game may use it now");
    return false;
  }
  struct stat file {
  }, ours{};
  if (::lstat(path_.c_str(), &file) == 0 && ::fstat(fd_, &ours) == 0 && SameFile(file, ours)) return true;
  // The folder is still ours, so no other game holds it: make the file again.
  Result result = Result::Locked;
  std::string why;
  int fd = OpenLockFile(path_, result, why);
  if (fd < 0) {
    Log::Warning("The lock file " + path_.string() + " was removed while the game ran and cannot be made again (" +
                 why + "); the folder stays locked");
    return true;
  }
  ::close(fd_);
  fd_ = fd;
  Log::Warning("The lock file " + path_.string() +
               " was removed while the game ran; made again, the folder stays locked");
  return true;
}

bool FolderLock::CheckHeldByThisProcess() { return gHeld ? gHeld->CheckStillHeld() : true; }

}  // namespace sw
