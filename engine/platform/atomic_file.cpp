/*
 * Replaces files through a temporary copy, empties folders and sweeps up leftover temporaries. A
 * write goes from a newly created file beside the target through a full write, fsync and close to
 * the rename, and one shared exit closes and deletes the temporary when a step in between fails.
 * Two atomics are shared by all writes: the test fault, read once per write, and a counter that
 * keeps temporary names apart between threads. The sweep recognises leftovers by the same name
 * pattern the writer builds, so the two must change together.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: write(), read(), fsync(), close()

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace sw {

namespace {

std::atomic<WriteFault> gFault{WriteFault::None};
std::atomic<unsigned> gTempCounter{0};

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  // write() may take fewer bytes than asked: if it accepts 4 of 10, the next turn offers the
  // remaining 6. On failure errno is left for the caller's message.
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename durable; some file systems refuse fsync on folders, which is not an error.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool Close() {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    // Forgotten even when close fails, so the destructor cannot close a number the system may have
    // handed out again.
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

}  // namespace

void SetWriteFaultForTests(WriteFault fault) { gFault = fault; }

namespace {

// Creates "<name>.<pid>-<n>.tmp" beside `path`, never opening one that exists.
int CreateTempFile(const std::filesystem::path& path, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Appended piece by piece: "." + std::string trips a false -Wrestrict in GCC 12.
    std::string suffix(1, '.');
    suffix += std::to_string(::getpid());
    suffix += '-';
    // The increment is atomic, so two threads writing the same path get different suffixes.
    suffix += std::to_string(gTempCounter.fetch_add(1));
    suffix += ".tmp";
    temp = path;
    temp += suffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Only a name clash is worth another number, for example a leftover from an earlier process
    // with the same pid; other errors return at once with errno set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error) {
  if (path.filename().empty()) return Fail(error, "cannot write " + path.string() + ": not a file name");
  // A bare file name has no parent, so the current folder stands in for it.
  std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());

  std::filesystem::path temp;
  FileDescriptor file(CreateTempFile(path, temp));
  if (file.get() < 0) return Fail(error, "cannot create " + temp.string() + ": " + ErrnoText(errno));

  auto abandon = [&](const std::string& why) {
    // Does nothing if the file is already closed, so the steps after the close can use this exit
    // too. The callers build `why` first, before these calls can change errno.
    file.Close();
    std::filesystem::remove(temp, ec);
    return Fail(error, "cannot write " + path.string() + ": " + why);
  };
  WriteFault fault = gFault;
  if (fault == WriteFault::AfterPartialWrite) {
    WriteAll(file.get(), bytes.data(), bytes.size() / 2);
    return abandon("interrupted on purpose (test fault)");
  }
  if (!WriteAll(file.get(), bytes.data(), bytes.size())) return abandon(ErrnoText(errno));
  // The data must reach the disk before the rename, or a power loss could leave the final name on
  // incomplete content.
  if (::fsync(file.get()) != 0) return abandon("fsync failed: " + ErrnoText(errno));
  if (!file.Close()) return abandon("close failed: " + ErrnoText(errno));
  if (fault == WriteFault::BeforeRename) return abandon("interrupted on purpose (test fault)");

  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename failed: " + ErrnoText(errno));
  SyncFolder(folder);
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
  return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool RemoveFolderContents(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());
  // Listed first, deleted after: a folder is not changed while it is being read.
  std::vector<std::filesystem::path> entries;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  if (ec) return Fail(error, "cannot list folder " + folder.string() + ": " + ec.message());
  for (const auto& entry : entries) {
    // remove_all does not follow symbolic links: a link is removed, not its target.
    std::filesystem::remove_all(entry, ec);
    // Stops at the first failure; entries deleted before it stay deleted.
    if (ec) return Fail(error, "cannot delete " + entry.string() + ": " + ec.message());
  }
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
  // Our own temporaries only: "<name>.<pid>-<n>.tmp".
  auto isOurs = [](const std::string& name) {
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".tmp") != 0) return false;
    const std::string stem = name.substr(0, name.size() - 4);
    // For save.dat.123-4.tmp the stem is save.dat.123-4, with the dash at 12 and the dot at 8, so
    // 123 and 4 are the parts checked for digits.
    const size_t dash = stem.rfind('-'), dot = stem.rfind('.', dash);
    if (dash == std::string::npos || dot == std::string::npos || dot + 1 >= dash || dash + 1 >= stem.size())
      return false;
    auto digits = [&](size_t from, size_t to) {
      for (size_t i = from; i < to; ++i)
        if (stem[i] < '0' || stem[i] > '9') return false;
      return true;
    };
    return digits(dot + 1, dash) && digits(dash + 1, stem.size());
  };
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from `ec`, where an error on one entry would end the whole scan.
    std::error_code kind;
    if (!it->is_regular_file(kind) || !isOurs(it->path().filename().string())) continue;
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

}  // namespace sw
