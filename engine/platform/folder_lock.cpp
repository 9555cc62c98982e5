#include "engine/platform/folder_lock.h"

#include <fcntl.h>     // Required for: open()
#include <sys/file.h>  // Required for: flock()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: close(), ftruncate(), pwrite(), pread(), getpid()

#include <cerrno>
#include <cstring>

namespace sw {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// The pid the holder wrote into the file, or empty.
std::string HolderPid(int fd) {
  char text[32] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string pid;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid;
}

}  // namespace

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock,
                                       std::string* error) {
  auto fail = [&](Result result, std::string why) {
    if (error) *error = std::move(why);
    return result;
  };
  lock.reset();
  std::filesystem::path path = folder / kFileName;
  // O_NOFOLLOW: a link planted in the lock file's place is not followed.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return fail(Result::Failed, "cannot open " + path.string() + ": " + ErrnoText(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(Result::Failed, path.string() + " is not a regular file");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    std::string pid = err == EWOULDBLOCK ? HolderPid(fd) : std::string();
    ::close(fd);
    if (err == EWOULDBLOCK)
      return fail(Result::Busy, pid.empty() ? std::string("held by another process") : "held by process " + pid);
    return fail(Result::Failed, "cannot lock " + path.string() + ": " + ErrnoText(err));
  }
  // Only a note for the next one who finds the folder busy; the lock is the flock.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;  // a lock file that cannot hold the note still locks
  }
  lock.reset(new FolderLock(fd, std::move(path)));
  return Result::Locked;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace sw
