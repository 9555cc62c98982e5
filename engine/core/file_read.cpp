/*
 * Reads a whole regular file into memory under a size cap, and renames damaged files out of the
 * way. The read checks the path with stat, opens it, then repeats the check on the open
 * descriptor, because the path may name something else by then. Refusals go through Refuse, so
 * status and message are set together. The caller's buffer is assigned only after the last chunk
 * has arrived.
 */
#include "engine/core/file_read.h"

#include "engine/core/clock.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: stat(), fstat()
#include <unistd.h>    // Required for: read(), close()

#include <atomic>
#include <cerrno>
#include <ctime>
#include <system_error>

namespace sw {

namespace {

std::atomic<int> gReadFault{0};

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    // A failed open() leaves -1 here, and there is then nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void SetReadFaultForTests(int errnoValue) { gReadFault = errnoValue; }

std::string KeepUnreadableFile(const std::filesystem::path& path) {
  std::time_t now = static_cast<std::time_t>(Clock::UnixSeconds());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = path.string() + ".unreadable-" + stamp;
  std::string target = base;
  std::error_code ec;
  // Files set aside within the same second share a stamp: the second gets "-1", the third "-2". An
  // error from exists() also ends the loop, and rename() then decides the result.
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(path, target, ec);
  return ec ? std::string() : target;
}

namespace {

ReadStatus Refuse(ReadStatus status, std::string* error, const std::filesystem::path& path, const std::string& why) {
  if (error) *error = "cannot read " + path.string() + ": " + why;
  return status;
}

ReadStatus FromErrno(int code, std::string* error, const std::filesystem::path& path) {
  // Only ENOENT counts as Missing; EACCES, for one, becomes Failed.
  return Refuse(code == ENOENT ? ReadStatus::Missing : ReadStatus::Failed, error, path, ErrnoText(code));
}

// NotRegular or TooLarge for what `info` describes; Ok when it may be read.
ReadStatus CheckReadable(const struct stat& info, std::string* error, const std::filesystem::path& path,
                         size_t maxBytes) {
  if (!S_ISREG(info.st_mode)) return Refuse(ReadStatus::NotRegular, error, path, "not a regular file");
  if (static_cast<uint64_t>(info.st_size) > maxBytes)
    return Refuse(ReadStatus::TooLarge, error, path, "larger than " + std::to_string(maxBytes) + " bytes");
  return ReadStatus::Ok;
}

}  // namespace

ReadStatus ReadFileStatus(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error,
                          size_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FromErrno(errno, error, path);
  if (ReadStatus status = CheckReadable(info, error, path, maxBytes); status != ReadStatus::Ok) return status;
  // Placed after the first check, so a missing path or a folder still gets its real status while a
  // fault is set.
  if (int fault = gReadFault; fault != 0) return FromErrno(fault, error, path);

  // Non-blocking: whatever replaced the file since the check cannot make open() wait.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return FromErrno(errno, error, path);
  if (::fstat(file.get(), &info) != 0) return FromErrno(errno, error, path);
  if (ReadStatus status = CheckReadable(info, error, path, maxBytes); status != ReadStatus::Ok) return status;

  std::vector<uint8_t> content;
  // Only a hint: the file can change size while it is read, so the loop counts the bytes it really
  // gets.
  content.reserve(static_cast<size_t>(info.st_size));
  uint8_t chunk[16384];
  for (;;) {
    ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n < 0) {
      // A signal arrived before any data did, so nothing is lost by reading again.
      if (errno == EINTR) continue;
      return FromErrno(errno, error, path);
    }
    if (n == 0) break;
    // Tested before appending. With a cap of 20000, a first chunk of 16384 fits, but a second full
    // one would make 32768 and is refused.
    if (content.size() + static_cast<size_t>(n) > maxBytes)
      return Refuse(ReadStatus::TooLarge, error, path, "larger than " + std::to_string(maxBytes) + " bytes");
    content.insert(content.end(), chunk, chunk + n);
  }
  bytes = std::move(content);
  return ReadStatus::Ok;
}

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error, size_t maxBytes) {
  return ReadFileStatus(path, bytes, error, maxBytes) == ReadStatus::Ok;
}

}  // namespace sw
