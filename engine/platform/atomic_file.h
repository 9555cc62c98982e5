// Whole-file reads (engine/core/file_read.h) and crash-safe writes for saves
// and preferences.
#pragma once

#include "engine/core/file_read.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

/// Replaces `path` with `bytes` so that after a crash or power loss the file holds either
/// the old or the new content, never a mix: temp file in the same folder, fsync, rename,
/// fsync of the folder. Creates missing parent folders. On failure the old file is left
/// as it was, the temp file is removed and `error` (if given) says why.
/// Every write has a temp file of its own ("<name>.<pid>-<n>.tmp", created exclusively),
/// so writers of the same file, in this process or another, never share one; the
/// last rename wins.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
/// WriteFileAtomic for text.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

/// Deletes everything inside `folder` and leaves it existing and empty (creating it when
/// missing). Symbolic links inside are removed, not followed.
/// Removes the temporary files that writes left under `folder` (at any depth)
/// when the program was killed between creating one and renaming it. Only
/// call it while no other program can be writing there (the data folder's
/// lock is held). Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

bool RemoveFolderContents(const std::filesystem::path& folder, std::string* error = nullptr);

/// Where a test makes WriteFileAtomic fail on purpose.
enum class WriteFault {
  None,
  AfterPartialWrite,  // half the bytes reached the temp file
  BeforeRename,       // the temp file is complete and synced
};
/// Makes every following WriteFileAtomic fail at `fault` until reset to None. Tests only.
void SetWriteFaultForTests(WriteFault fault);

}  // namespace sw
