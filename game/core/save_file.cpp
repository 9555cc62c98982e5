/*
 * Reads a save file's bytes and sorts the result into the four outcomes, moving a damaged file
 * aside under a new name. ReadBytes handles what shows before decoding; the ReadSaveFile template
 * calls SetAside itself when decoding fails afterwards.
 */
#include "game/core/save_file.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/clock.h"
#include "engine/platform/atomic_file.h"

std::string KeepUnreadableFile(const std::string& path) {
  // The engine's calendar: a headless run names the file alike every time.
  std::time_t now = static_cast<std::time_t>(sw::Clock::UnixSeconds());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string target = path + ".unreadable-" + stamp;
  std::error_code ec;
  // Looks for a free name, because a rename can replace an existing file. Two files damaged in the
  // same second end in "-120000" and "-120000-1", for example.
  for (int n = 1; std::filesystem::exists(target, ec); ++n)
    target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  std::filesystem::rename(path, target, ec);
  return ec ? std::string() : target;
}

namespace save_file_detail {

SaveReadResult ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
  SaveReadResult result;
  switch (sw::ReadFileStatus(path, bytes, &result.problem, maxBytes)) {
    case sw::ReadStatus::Ok:
      result.outcome = SaveRead::Loaded;
      result.problem.clear();
      break;
    case sw::ReadStatus::Missing:
      result.outcome = SaveRead::Missing;
      result.problem.clear();
      break;
    case sw::ReadStatus::TooLarge:
      // No save grows this big: not worth decoding.
      result.outcome = SaveRead::Damaged;
      // Damaged has to be set before this call, which may change it to Unreachable; in the other
      // order the caller would write over a file still in place.
      SetAside(path, result);
      break;
    case sw::ReadStatus::NotRegular:
    case sw::ReadStatus::Failed:
      result.outcome = SaveRead::Unreachable;
      break;
  }
  return result;
}

void SetAside(const std::string& path, SaveReadResult& result) {
  result.keptAs = KeepUnreadableFile(path);
  if (!result.keptAs.empty()) return;
  // Going on with defaults would write them over the only copy.
  result.outcome = SaveRead::Unreachable;
  result.problem += "; it cannot be moved aside";
}

}  // namespace save_file_detail
