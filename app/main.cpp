// swarmway: the game's executable. Windowed when a display is there,
// headless (deterministic clock) with --headless or when there is none.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/auto_player.h"
#include "app/command_line.h"
#include "app/game_report.h"
#include "app/startup_cheats.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/platform/sdl/sdl_app.h"
#include "engine/render/demo_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"

namespace {

constexpr int kHeadlessDemoFrames = 600;

void StartScene(const swarmway::Options& options) {
  if (options.demo) {
    sw::BuildDemoScene();
    return;
  }
  content::RegisterGameContent();
  sw::SceneManager::LoadScene(options.scene == "game" ? content::kGameSceneIndex : content::kPreloaderSceneIndex);
  swarmway::ScheduleStartupCheats(options.cheats);
  if (options.autoplay) {
    sw::GameObject* go = sw::GameObject::Create("AutoPlayer");
    sw::DontDestroyOnLoad(go);
    auto* player = go->AddComponent<AutoPlayer>();
    player->strategy = options.autoplayStrategy.empty() ? "weave" : options.autoplayStrategy;
    player->levelsToPlay = options.levels;
  }
}

int RunWindowed(const swarmway::Options& options, sw::SdlApp& app) {
  sw::UiSystem uiSystem;
  sw::Application::SetTargetFrameRate(60);
  StartScene(options);
  sw::RunOptions run;
  run.frames = options.frames;
  run.screenshot = options.screenshot;
  int rc = app.Run(run);
  sw::Engine::Get().Shutdown();
  app.Close();
  return rc;
}

int RunHeadless(const swarmway::Options& options, int frames) {
  std::unique_ptr<sw::Renderer> renderer;
  if (!options.screenshot.empty()) {
    std::string error;
    renderer = sw::CreateOffscreenRenderer({}, &error);
    if (!renderer) {
      std::fprintf(stderr, "swarmway: cannot render off-screen for --screenshot: %s\n", error.c_str());
      return 1;
    }
  } else {
    renderer = std::make_unique<sw::NullRenderer>();
  }
  sw::RenderSystem renderSystem(std::move(renderer));
  sw::UiSystem uiSystem;
  sw::AudioDeviceOptions audio;
  audio.useDummy = true;
  sw::Audio::Init(audio);

  swarmway::BeginGameReport();
  StartScene(options);
  swarmway::GameReport report;
  sw::LoopOptions loop;
  loop.frames = frames;
  loop.afterFrame = [&](int frame) {
    if (frame == frames - 1 && !options.screenshot.empty()) renderSystem.RequestScreenshot(options.screenshot);
    if (frame == frames || sw::Application::quitRequested()) report = swarmway::CaptureGameReport();
  };
  sw::AppLoop::RunHeadless(loop);
  sw::Audio::Shutdown();
  if (!options.demo) {
    std::printf("%s\n", swarmway::FormatGameReport(report).c_str());
    if (!options.report.empty() && !sw::WriteFileAtomic(options.report, swarmway::GameReportJson(report))) {
      std::fprintf(stderr, "swarmway: cannot write the report to %s\n", options.report.c_str());
      return 1;
    }
  }
  if (!options.screenshot.empty() && !renderSystem.screenshotWritten()) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  swarmway::ParseResult parsed = swarmway::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  const swarmway::Options& options = parsed.options;
  if (options.help) {
    std::fputs(swarmway::HelpText().c_str(), stdout);
    return 0;
  }
  if (std::string bad = AutoPlayer::Validate(options.autoplayStrategy); options.autoplay && !bad.empty()) {
    std::fprintf(stderr, "%s\n", bad.c_str());
    return 2;
  }
  if (options.levels > 0 && !options.autoplay) {
    std::fprintf(stderr, "swarmway: --levels only works with --autoplay\n");
    return 2;
  }
  if (std::string bad = swarmway::ValidateCheats(options.cheats); !bad.empty()) {
    std::fprintf(stderr, "%s\n", bad.c_str());
    return 2;
  }

  sw::Log::AddSink(std::make_unique<sw::TerminalSink>(stderr, isatty(fileno(stderr)) != 0));
  if (!options.dataDir.empty()) sw::Paths::SetDataDir(options.dataDir);
  sw::Resources::SetRoot(sw::Paths::AssetsDir());

  sw::EngineConfig config;
  config.headless = true;
  config.seed = options.seed;
  sw::Engine::Get().Reset(config);
  sw::Routines::Install();
  sw::Tweens::Install();

  if (!options.headless) {
    sw::SdlApp app;
    sw::WindowOptions window;
    window.f11Fullscreen = false;  // F11 is the game's screenshot key
    if (app.Open(window)) {
      sw::Engine::Get().app.headless = false;
      return RunWindowed(options, app);
    }
    if (options.frames <= 0 && !options.autoplay && !options.demo) {
      // The headless demo: the automatic player plays one level and the report says how it went.
      swarmway::Options demo = options;
      demo.autoplay = true;
      demo.levels = 1;
      std::fprintf(stderr, "swarmway: no display available; running a headless demo (the automatic player plays one level)\n");
      return RunHeadless(demo, demo.levels * 60 * 60 * 30);
    }
    int frames = options.frames > 0 ? options.frames : kHeadlessDemoFrames;
    std::fprintf(stderr, "swarmway: no display available; running headless for %d frames instead\n", frames);
    return RunHeadless(options, frames);
  }
  int frames = options.frames > 0 ? options.frames : kHeadlessDemoFrames;
  // An automatic player with a level count plays until it is done (bounded: 30 minutes of game time per level).
  if (options.autoplay && options.levels > 0 && options.frames <= 0) frames = options.levels * 60 * 60 * 30;
  return RunHeadless(options, frames);
}
