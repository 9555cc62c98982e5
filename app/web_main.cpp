// swarmway in a browser: the page's program (scripts/build Web). The same
// game as the desktop's, started the way a player starts it (the preloader,
// then the game), with the page's canvas, pointer, keys and sound. The data
// folder is the page's persistent storage (/persist, kept in IndexedDB by
// engine/platform/web); the assets and the font come packed with the page.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <emscripten.h>

#include "app/startup.h"
#include "app/stats_overlay.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/platform/web/web_app.h"
#include "engine/platform/web/web_console.h"
#include "engine/ui/ui_system.h"

namespace {

StatsOverlay* gStats = nullptr;  // F3, or the page's long press in a corner

}  // namespace

// The page's long press in the top left corner (web_pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void sw_toggle_stats() {
  if (gStats) gStats->SetShown(!gStats->IsShown());
}
extern "C" EMSCRIPTEN_KEEPALIVE int sw_stats_shown() { return gStats && gStats->IsShown() ? 1 : 0; }

int main() {
  sw::Log::AddSink(std::make_unique<sw::WebConsoleSink>());
  // Where the page's packing puts them (engine/platform/web/web.cmake).
  setenv("SWARMWAY_ASSETS_DIR", "/assets", 1);
  setenv("SWARMWAY_FONT", "/fonts/DejaVuSans-Bold.ttf", 1);
  sw::Paths::SetDataDir("/persist");
  std::filesystem::path dir;
  std::string why;
  if (!sw::Paths::PrepareDataDir(dir, &why)) {
    sw::Log::Error("The game's data folder cannot be used: " + why);
    return 1;
  }
  // One game per page: what a closed tab left half-written goes.
  sw::RemoveStaleTemporaries(dir);
  sw::Resources::SetRoot(sw::Paths::AssetsDir());

  using swarmway::RunMode;
  const swarmway::Options options{};  // a page has no command line: the game as a player starts it
  const uint64_t seed = swarmway::StartEngine(options);
  swarmway::SeedGuidStream(RunMode::Browser, options, nullptr);

  // Made before the app so they outlive every frame; Run never returns.
  static sw::WebApp app;
  std::string whyNot;
  if (!app.Open({}, &whyNot)) {
    sw::Log::Error("The game cannot start in this browser: " + whyNot);
    return 1;
  }
  swarmway::KeepSteeringOffTheUI(app.input());
  static sw::UiSystem uiSystem;
  sw::Application::SetTargetFrameRate(60);
  swarmway::AnnounceSeed(RunMode::Browser, seed);
  gStats = swarmway::StartScene(options, RunMode::Browser);
  app.Run();
}
