// Whole-file reads and crash-safe writes for saves and preferences.
#pragma once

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
/// One writer per file at a time: the temp name is fixed ("<name>.tmp").
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
/// WriteFileAtomic for text.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

/// Reads a whole regular file into `bytes`; false (and `bytes` untouched) when missing,
/// unreadable or larger than `maxBytes`.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error = nullptr,
              size_t maxBytes = size_t{256} << 20);

/// Deletes everything inside `folder` and leaves it existing and empty (creating it when
/// missing). Symbolic links inside are removed, not followed.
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
