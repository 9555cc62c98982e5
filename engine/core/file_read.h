// Reading a whole file without trusting what lies at its path: regular
// files only, opened without waiting, up to a size cap. Used for saves,
// preferences, recordings and the remote configuration.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sw {

/// What a read of a whole file came to.
enum class ReadStatus {
  Ok,
  Missing,     // nothing at the path
  NotRegular,  // a folder, a named pipe, a device...: never opened, so never waited on
  TooLarge,    // larger than the cap: not read
  Failed,      // there, but it cannot be read now (permission, an I/O error, too many open files)
};

/// Reads a whole regular file into `bytes`. The path is checked before it is opened, and
/// opened without blocking, so a named pipe put in a file's place cannot hang the caller.
/// On anything but Ok `bytes` is untouched and `error` (if given) names the path and why.
ReadStatus ReadFileStatus(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error = nullptr,
                          size_t maxBytes = size_t{256} << 20);
/// ReadFileStatus(...) == ReadStatus::Ok.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error = nullptr,
              size_t maxBytes = size_t{256} << 20);

/// Moves a damaged file aside as "<path>.unreadable-<UTC time>" (the engine's
/// clock, so a headless run names it alike every time); the new name, or
/// empty when it could not be moved.
std::string KeepUnreadableFile(const std::filesystem::path& path);

/// Makes every following read of an existing regular file fail as if opening it had set
/// `errnoValue` (EACCES, EIO, EMFILE...); 0 stops it. Tests only.
void SetReadFaultForTests(int errnoValue);

}  // namespace sw
