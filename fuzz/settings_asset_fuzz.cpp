// Settings assets: text of any shape written as an asset file and read by the
// asset loader (size cap, JSON, typed fields) into each settings type the
// game reads: the manager setup, the build version, the audio and the road
// generator. What loads is then asked what the game asks of it.
#include <unistd.h>  // Required for: getpid()

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/core/managers_content_setup.h"
#include "game/road/road_generator_settings.h"
#include "game/services/audio_container_settings.h"

namespace {

constexpr const char* kAsset = "Settings/Fuzzed";

const std::filesystem::path& Root();
void RemoveRoot() {
  std::error_code ec;
  std::filesystem::remove_all(Root(), ec);
}

// A folder of this process's own, removed at exit.
const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    auto dir = std::filesystem::temp_directory_path() / ("swarmway-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Settings");
    std::atexit(RemoveRoot);
    return dir;
  }();
  return root;
}

void AskTheSetup(const ManagersContentSetup& setup) {
  (void)setup.GetSceneLabelByManagerType("PlayerManager");
  (void)setup.GetLocalizedKeyByType("PlayerManager");
  (void)setup.GetSceneLabelBySceneIndex(1);
  (void)setup.GetSceneIndexByLabel(GAME);
}

void AskTheRoad(const RoadGeneratorSettings& road) {
  for (int lvl : {1, 2, 10, 9999, 100000000}) {
    (void)road.GetDataForLvl(lvl);
    (void)road.GetRoadForLvl(lvl);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::ScopedLogCapture quiet;      // the loader's error lines are expected here
  sw::Resources::SetRoot(Root());  // also forgets the last input's assets
  {
    std::ofstream out(sw::Resources::FileFor(kAsset), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (const auto* setup = sw::Resources::Load<ManagersContentSetup>(kAsset)) AskTheSetup(*setup);
  (void)sw::Resources::Load<BuildVersionSettings>(kAsset);
  (void)sw::Resources::Load<AudioContainerSettings>(kAsset);
  if (const auto* road = sw::Resources::Load<RoadGeneratorSettings>(kAsset)) AskTheRoad(*road);
  // A second read is answered from the cache, failures included, with no new line.
  size_t lines = quiet.sink().entries.size();
  (void)sw::Resources::Load<RoadGeneratorSettings>(kAsset);
  if (quiet.sink().entries.size() != lines) __builtin_trap();
  return 0;
}
