/*
 * Works out which folders the game reads and writes, from an override, environment variables and
 * the user's home. DataDir() and PrepareDataDir() make the same choice afresh on each call, then
 * create the folder; they share one mutex-guarded state that remembers the last folder made and
 * the last that failed. The override belongs before the first use, as paths already handed out do
 * not change.
 */
#include "engine/platform/paths.h"

#include <pwd.h>     // Required for: getpwuid()
#include <unistd.h>  // Required for: getuid()

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace sw {

namespace {

constexpr const char* kAppFolder = "swarmway";

struct DataDirState {
  std::mutex mutex;
  std::filesystem::path override;
  std::filesystem::path created;  // last folder made sure of, so it is made once
  std::filesystem::path failed;   // last folder that could not be made, logged once
};

// Built on the first call, so code that runs before main() can already ask for a path.
DataDirState& State() {
  static DataDirState state;
  return state;
}

// An environment variable, or empty when unset or empty.
std::filesystem::path FromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeDir() {
  std::filesystem::path home = FromEnv("HOME");
  if (!home.empty()) return home;
  // With HOME unset, the user database gives the folder; a missing entry or a blank field ends in
  // an empty path.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
  return {};
}

std::filesystem::path ChooseDataDir(const std::filesystem::path& override) {
  if (!override.empty()) return override;
  if (auto dir = FromEnv("SWARMWAY_DATA_DIR"); !dir.empty()) return dir;
  // Relative XDG paths are invalid by the XDG rules and are ignored.
  if (auto xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) return xdg / kAppFolder;
  if (auto home = HomeDir(); !home.empty()) return home / ".local" / "share" / kAppFolder;
  // Last resort, with no variable and no home: the hidden folder .swarmway in the working
  // directory.
  std::error_code ec;
  return std::filesystem::current_path(ec) / (std::string(".") + kAppFolder);
}

}  // namespace

std::filesystem::path Paths::DataDir() {
  DataDirState& state = State();
  std::lock_guard lock(state.mutex);
  std::filesystem::path dir = ChooseDataDir(state.override);
  // Skips the disk once the folder is known to be made; one deleted while the game runs is not
  // made again here.
  if (dir == state.created) return dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) {
    state.created = dir;
  } else if (dir != state.failed) {
    state.failed = dir;
    Log::Error("Data folder " + dir.string() +
               " cannot be created: " + (ec ? ec.message() : std::string("a file of that name is in the way")));
  }
  return dir;
}

bool Paths::PrepareDataDir(std::filesystem::path& dir, std::string* error) {
  DataDirState& state = State();
  std::lock_guard lock(state.mutex);
  dir = ChooseDataDir(state.override);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) {
    state.created = dir;
    return true;
  }
  state.failed = dir;  // already reported by the caller
  if (error) *error = ec ? ec.message() : std::string("a file of that name is in the way");
  return false;
}

void Paths::SetDataDir(std::filesystem::path dir) {
  std::lock_guard lock(State().mutex);
  State().override = std::move(dir);
}

std::filesystem::path Paths::ExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path Paths::AssetsDir() {
  if (auto dir = FromEnv("SWARMWAY_ASSETS_DIR"); !dir.empty()) return dir;
  std::error_code ec;
  // Climbs from the executable: for /opt/game/bin it tries /opt/game/bin/assets, then
  // /opt/game/assets, and so on up to /assets. The root is its own parent, so without the break
  // the loop would not end.
  for (std::filesystem::path dir = ExecutableDir(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
    if (dir == dir.root_path()) break;
  }
  return std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets";
}

}  // namespace sw
