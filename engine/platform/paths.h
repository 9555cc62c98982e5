// Where the game keeps its files: the persistent data folder (saves,
// preferences, logs) and the assets folder it reads settings from.
#pragma once

#include <filesystem>
#include <string>

namespace sw {

class Paths {
 public:
  /// The persistent data folder, created on first use. Chosen in this order:
  /// SetDataDir, $SWARMWAY_DATA_DIR, $XDG_DATA_HOME/swarmway, ~/.local/share/swarmway.
  /// A folder that cannot be created is logged once; later writes report their own errors.
  static std::filesystem::path DataDir();
  /// Makes sure the data folder exists and is a folder, without logging: the
  /// caller reports `error` its own way (the game stops with one line). Later
  /// DataDir() calls then find it made.
  static bool PrepareDataDir(std::filesystem::path& dir, std::string* error);
  /// Overrides the data folder (the --data-dir flag); an empty path removes the override.
  static void SetDataDir(std::filesystem::path dir);

  /// The assets folder: $SWARMWAY_ASSETS_DIR, else an assets/ folder beside the
  /// executable or in one of its parent folders, else the source tree's assets/.
  static std::filesystem::path AssetsDir();
  /// Folder of the running executable (empty when it cannot be found).
  static std::filesystem::path ExecutableDir();
};

}  // namespace sw
