/*
 * Reads a save's bytes and sorts the platform's read status into outcomes the loader can act on.
 * Damaged means the file was moved aside and defaults may take its place; Unreachable means it is
 * still there and must not be overwritten.
 */
#include "game/core/save_file.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/atomic_file.h"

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
      // Called after the outcome is set, because a failed move changes Damaged to Unreachable.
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
  // An empty name means that the file could not be moved.
  result.keptAs = sw::KeepUnreadableFile(path);
  if (!result.keptAs.empty()) return;
  // Going on with defaults would write them over the only copy.
  result.outcome = SaveRead::Unreachable;
  result.problem += "; it cannot be moved aside";
}

}  // namespace save_file_detail
