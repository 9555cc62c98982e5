// Reading a save file (a manager's memento, the user settings) without
// trusting it. Four outcomes, kept apart because they call for different care:
//
// - Loaded: the file decoded into the record and the record makes sense;
// - Missing: there is no file (a first start);
// - Damaged: the file opens but cannot be the game's: it does not decode, its
//   values are impossible (FindDamage), or it is larger than any save. It has
//   been moved aside (KeepUnreadableFile) and the caller goes on with defaults;
// - Unreachable: something is at the path that cannot be read now (a folder,
//   a named pipe, no permission, an I/O error, too many open files), or a
//   damaged file could not be moved aside. It is left where it is, and the
//   caller must not write over it in this run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/file_read.h"  // KeepUnreadableFile
#include "engine/serialize/object_format.h"

/// The largest save file read: a wallet of thousands of levels is a few tens of kilobytes.
inline constexpr size_t kMaxSaveFileBytes = size_t{1} << 20;

enum class SaveRead { Loaded, Missing, Damaged, Unreachable };

struct SaveReadResult {
  SaveRead outcome = SaveRead::Missing;
  std::string problem;  // Damaged or Unreachable: why
  std::string keptAs;   // Damaged: where the file lies now
};

/// Decodes `bytes` as a `typeName` record into `out` and asks the record's
/// FindDamage() (when it has one) whether it makes sense. On failure `out` is
/// untouched and `problem` says why.
template <class U>
bool DecodeSaveRecord(std::span<const uint8_t> bytes, std::string_view typeName, U& out, std::string& problem) {
  U candidate{};
  if (!sw::FromBytes(bytes, typeName, candidate, &problem)) return false;
  if constexpr (requires { candidate.FindDamage(); }) {
    problem = candidate.FindDamage();
    if (!problem.empty()) return false;
  }
  out = std::move(candidate);
  return true;
}

namespace save_file_detail {
/// The bytes of `path`: Loaded, Missing, Damaged (too large, and moved aside) or Unreachable.
SaveReadResult ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes);
/// Damaged after decoding: moves the file aside, or makes the result Unreachable when it cannot.
void SetAside(const std::string& path, SaveReadResult& result);
}  // namespace save_file_detail

/// Reads the `typeName` record at `path` into `out` (untouched unless Loaded).
template <class U>
SaveReadResult ReadSaveFile(const std::string& path, std::string_view typeName, U& out,
                            size_t maxBytes = kMaxSaveFileBytes) {
  std::vector<uint8_t> bytes;
  SaveReadResult result = save_file_detail::ReadBytes(path, bytes, maxBytes);
  if (result.outcome != SaveRead::Loaded) return result;
  if (!DecodeSaveRecord(bytes, typeName, out, result.problem)) {
    result.outcome = SaveRead::Damaged;
    save_file_detail::SetAside(path, result);
  }
  return result;
}
