/*
 * Works out the save folders, creates them and empties the progress folder on request. One
 * controller, built on first access and kept until Reset, serves all callers.
 */
#include "game/core/path_facade.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/paths.h"

namespace fs = std::filesystem;

void PathControllerBase::Init() {
  fs::path root = GetDeviceRootPath();
  dataSavePath_ = (root / SAVE_FOLDER).string();
  progressDataSavePath_ = (root / SAVE_FOLDER / PROGRESS_SAVE_FOLDER).string();
  std::error_code ec;
  // Creates the outer save folder too, since the progress folder lies inside it. Folders that
  // already exist are no error, and after a failure both paths stay set.
  fs::create_directories(progressDataSavePath_, ec);
  if (ec) sw::Log::Error("Cannot create the save folder " + progressDataSavePath_ + ": " + ec.message());
}

void PathControllerBase::ResetProgressDataPathContent() {
  std::error_code ec;
  if (!fs::exists(progressDataSavePath_, ec)) return;
  fs::remove_all(progressDataSavePath_, ec);
  if (ec) sw::Log::Error("Cannot delete " + progressDataSavePath_ + ": " + ec.message());
  fs::create_directories(progressDataSavePath_, ec);
  if (ec) sw::Log::Error("Cannot create " + progressDataSavePath_ + ": " + ec.message());
}

std::string PathControllerBase::GetDeviceRootPath() { return sw::Paths::DataDir().parent_path().string(); }

std::string AndroidPathController::GetDeviceRootPath() { return sw::Paths::DataDir().string(); }

namespace {
std::unique_ptr<PathControllerBase>& Current() {
  static std::unique_ptr<PathControllerBase> current;
  return current;
}
}  // namespace

PathControllerBase& PathFacade::CurrentPath() {
  auto& current = Current();
  if (!current) {
    current = std::make_unique<AndroidPathController>();
    // Init calls the virtual GetDeviceRootPath, so it runs after construction; from the base
    // constructor it would get the base class's root.
    current->Init();
  }
  return *current;
}

// References obtained from CurrentPath() earlier dangle after this.
void PathFacade::Reset() { Current().reset(); }
