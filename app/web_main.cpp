// swarmway in a browser: the page's program (scripts/build Web). The same
// game as the desktop's, started the way a player starts it (the preloader,
// then the game), with the page's canvas, pointer, keys and sound. The data
// folder is the page's persistent storage (/persist, kept in IndexedDB by
// engine/platform/web); the assets and the font come packed with the page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <emscripten.h>

#include "app/stats_overlay.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/desktop_input.h"
#include "engine/math/random.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/platform/web/web_app.h"
#include "engine/platform/web/web_console.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"
#include "game/crowd/player_ball.h"
#include "game/player/player_manager.h"

namespace {

StatsOverlay* gStats = nullptr;  // F3, or the page's long press in a corner

uint64_t SystemSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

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

  sw::EngineConfig config;
  config.headless = true;  // until the page's canvas is open
  config.seed = SystemSeed();
  sw::Engine::Get().Reset(config);
  sw::GuidSource::Shared().SetSeed(SystemSeed());
  sw::Routines::Install();
  sw::Tweens::Install();

  // Made before the app so they outlive every frame; Run never returns.
  static sw::WebApp app;
  std::string whyNot;
  if (!app.Open({}, &whyNot)) {
    sw::Log::Error("The game cannot start in this browser: " + whyNot);
    return 1;
  }
  // The steering keys' virtual finger goes down only where no UI lies.
  app.input().SetPressAllowedQuery([](sw::Vector2 point) {
    sw::UiSystem* ui = sw::UiSystem::Instance();
    return !ui || !ui->Raycast(point);
  });
  static sw::UiSystem uiSystem;
  sw::Application::SetTargetFrameRate(60);
  sw::Log::Info("[APP] seed " + std::to_string(config.seed));
  gStats = StatsOverlay::Create(false);
  gStats->crowdSize = [] {
    PlayerManager* players = PlayerManager::Instance();
    PlayerBall* ball = players ? players->CurrentPlayer() : nullptr;
    return ball ? ball->BallsAmmount() : -1;
  };
  content::RegisterGameContent();
  sw::SceneManager::LoadScene(content::kPreloaderSceneIndex);
  app.Run();
}
