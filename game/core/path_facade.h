// Save folders: <device root>/GameSave and <device root>/GameSave/Progress.
#pragma once

#include <memory>
#include <string>

class PathControllerBase {
 public:
  static constexpr const char* SAVE_FOLDER = "GameSave";
  static constexpr const char* PROGRESS_SAVE_FOLDER = "Progress";

  virtual ~PathControllerBase() = default;
  /// Builds both paths and creates the folders that are missing.
  void Init();
  const std::string& DataSavePath() const { return dataSavePath_; }
  const std::string& ProgressDataSavePath() const { return progressDataSavePath_; }
  /// Empties the progress folder (deleted and made again); nothing when it is missing.
  void ResetProgressDataPathContent();

 protected:
  /// The base answers the parent of the application's data folder.
  virtual std::string GetDeviceRootPath();

 private:
  std::string dataSavePath_;
  std::string progressDataSavePath_;
};

/// The one controller used on every platform: the persistent data folder itself.
class AndroidPathController : public PathControllerBase {
 protected:
  std::string GetDeviceRootPath() override;
};

class PathFacade {
 public:
  /// Created and initialised on first access.
  static PathControllerBase& CurrentPath();
  /// Forgets the controller so the next access rebuilds it (the data folder moved; tests).
  static void Reset();
};
