// swarmway: the game's executable. Windowed when a display is there,
// headless (deterministic clock) with --headless or when there is none. The
// start-up rules it shares with the browser's program are in app/startup.h;
// here are the desktop's own: the data folder's lock, the replay's folder,
// the window or the headless loop, and the quit path.
//
// However a run ends (its frames, the player quitting, the automatic player
// done, SIGTERM, SIGINT or SIGHUP) it takes the same quit path: the last
// frame's screenshot and the report, then the saves, then the exit.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/auto_player.h"
#include "app/command_line.h"
#include "app/game_report.h"
#include "app/replay.h"
#include "app/startup.h"
#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/input/desktop_input.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/sdl/sdl_app.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/routines/routine.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kHeadlessDemoFrames = 600;
// An automatic player with a level count plays until it is done, bounded by
// 30 minutes of game time per level.
constexpr int kFramesPerLevelBound = 60 * 60 * 30;

// Headless with --screenshot: the off-screen renderer draws only the frames
// a picture is asked of (the render system skips a null renderer's frames
// unless a screenshot is due), instead of every frame of the run.
class PicturesOnlyRenderer final : public sw::Renderer {
 public:
  explicit PicturesOnlyRenderer(std::unique_ptr<sw::Renderer> real) : real_(std::move(real)) {}
  void Render(const sw::DrawList& list) override { real_->Render(list); }
  int Width() const override { return real_->Width(); }
  int Height() const override { return real_->Height(); }
  void Resize(int width, int height) override { real_->Resize(width, height); }
  bool ReadPixels(sw::Image& out) override { return real_->ReadPixels(out); }
  sw::RenderStats LastStats() const override { return real_->LastStats(); }
  bool IsNull() const override { return true; }
  void Finish() override { real_->Finish(); }

 private:
  std::unique_ptr<sw::Renderer> real_;
};

// What a headless run is to do when the command line leaves it open.
struct HeadlessPlan {
  swarmway::Options options;
  int frames = kHeadlessDemoFrames;
  std::string note;  // for the no-display line: what runs instead
};

HeadlessPlan PlanHeadless(const swarmway::Options& given, swarmway::RunMode mode) {
  const bool noDisplay = mode == swarmway::RunMode::NoDisplay;
  HeadlessPlan plan;
  plan.options = given;
  swarmway::Options& o = plan.options;
  if (noDisplay && o.frames <= 0 && !o.autoplay && !o.demo) {
    // The headless demo: the automatic player plays one level and the report says how it went.
    o.autoplay = true;
    o.levels = 1;
  }
  if (o.frames > 0) {
    plan.frames = o.frames;
    plan.note = "running headless for " + std::to_string(o.frames) + " frames";
  } else if (o.autoplay && !o.demo) {
    // Played to the end of its levels: one unless --levels says otherwise.
    if (o.levels <= 0) o.levels = 1;
    plan.frames = static_cast<int>(std::min<int64_t>(int64_t{o.levels} * kFramesPerLevelBound, INT_MAX));
    plan.note = given.autoplay ? "running headless: the automatic player plays " + std::to_string(o.levels) +
                                     (o.levels == 1 ? " level" : " levels")
                               : "running a headless demo (the automatic player plays one level)";
  } else {
    plan.note = "running headless for " + std::to_string(plan.frames) + " frames";
  }
  return plan;
}

int RunWindowed(const swarmway::Options& options, sw::SdlApp& app, swarmway::RunSession* session) {
  sw::UiSystem uiSystem;
  sw::Application::SetTargetFrameRate(60);
  if (session) session->Begin();
  swarmway::StartScene(options, swarmway::RunMode::Window, [&app](AutoPlayer& player) {
    player.pushKey = [&app](sw::Key key, bool down) { app.PushKey(key, down); };
    player.pushPointer = [&app](sw::Vector2 at, bool down) { app.PushPointer(at, down); };
  });
  sw::RunOptions run;
  run.frames = options.frames;
  run.screenshot = options.screenshot;
  if (session && session->replaying()) {
    // The recorded frame lengths and pauses, whatever this window does.
    run.frameSeconds = [session](double measured) { return session->NextFrameSeconds(measured); };
    run.followFocus = false;
  }
  int rc = app.Run(run);
  // What was played, while the scene is still there; the saves of the quit path come after.
  swarmway::GameReport report = swarmway::CaptureGameReport();
  if (session) session->End();
  if (session && !session->divergence().empty()) std::fprintf(stderr, "%s\n", session->divergence().c_str());
  if (session && session->failed()) rc = 1;
  sw::Engine::Get().Shutdown();
  // Routines still waiting when the objects went (a quit during the preloader's
  // pause) are released here, while the engine is still there.
  sw::Routines::StopAll();
  app.Close();
  swarmway::CompleteGameReport(report);
  std::string error;
  if (!options.report.empty() && !swarmway::WriteGameReportFile(options.report, report, &error)) {
    std::fprintf(stderr, "swarmway: cannot write the report: %s\n", error.c_str());
    if (rc == 0) rc = 1;
  }
  return rc;
}

// The exit code's verdict on an automatic run with a level count: a run that
// played no level, or stopped short only at the time bound, did not do its job.
int AutoplayVerdict(const swarmway::Options& options, const swarmway::GameReport& report) {
  if (!options.autoplay || options.levels <= 0 || options.demo) return 0;
  int played = std::max(0, report.levelsWon) + std::max(0, report.levelsLost);
  if (played == 0) {
    std::fprintf(stderr, "swarmway: --autoplay --levels %d ended with no level played\n", options.levels);
    return 1;
  }
  if (played < options.levels && options.frames <= 0 && report.signal.empty()) {
    std::fprintf(stderr, "swarmway: %d levels asked, %d played within the time bound\n", options.levels, played);
    return 1;
  }
  return 0;
}

int RunHeadless(const swarmway::Options& options, int frames, swarmway::RunSession* session) {
  std::unique_ptr<sw::Renderer> renderer;
  if (!options.screenshot.empty()) {
    std::string error;
    std::unique_ptr<sw::Renderer> offscreen = sw::CreateOffscreenRenderer({}, &error);
    if (!offscreen) {
      std::fprintf(stderr, "swarmway: cannot render off-screen for --screenshot: %s\n", error.c_str());
      return 1;
    }
    renderer = std::make_unique<PicturesOnlyRenderer>(std::move(offscreen));
  } else {
    renderer = std::make_unique<sw::NullRenderer>();
  }
  sw::RenderSystem renderSystem(std::move(renderer));
  sw::UiSystem uiSystem;
  sw::AudioDeviceOptions audio;
  audio.useDummy = true;
  sw::Audio::Init(audio);
  // The same input layer as in a window, with no keyboard or controller
  // behind it: what a test or tool injects steers as a window's keys would.
  sw::DesktopInput input;
  swarmway::KeepSteeringOffTheUI(input);
  sw::Input::SetSource(&input);
  if (session) session->Begin();  // a replay puts its own input source in the layer's place

  // The keys-only player holds the layer's keys as a keyboard would; a tap it
  // cannot make with a key comes in as the layer's pointer.
  sw::ScriptedInput pointer;
  swarmway::StartScene(options, swarmway::RunMode::Headless, [&input, &pointer](AutoPlayer& player) {
    input.SetInner(&pointer);
    player.pushKey = [&input](sw::Key key, bool down) { down ? input.HoldKey(key) : input.ReleaseKey(key); };
    player.pushPointer = [&pointer](sw::Vector2 at, bool down) { down ? pointer.Press(at) : pointer.Release(); };
  });
  swarmway::GameReport report;
  sw::LoopOptions loop;
  loop.frames = frames;
  loop.beforeShutdown = [&](int) {
    report = swarmway::CaptureGameReport();
    if (session) {
      session->End();
      report.levelHashes = session->levelHashes();
    }
    if (options.screenshot.empty()) return;
    renderSystem.RequestScreenshot(options.screenshot);
    renderSystem.Render();  // the scene as the last frame left it
  };
  if (session && session->replaying())
    session->RunHeadless(loop);
  else
    sw::AppLoop::RunHeadless(loop);
  if (sw::Input::source() == &input) sw::Input::SetSource(nullptr);
  sw::Routines::StopAll();  // as after a windowed run
  sw::Audio::Shutdown();
  swarmway::CompleteGameReport(report);

  int rc = 0;
  if (!options.demo) {
    std::printf("%s\n", swarmway::FormatGameReport(report).c_str());
    std::fflush(stdout);
    std::string error;
    if (!options.report.empty() && !swarmway::WriteGameReportFile(options.report, report, &error)) {
      std::fprintf(stderr, "swarmway: cannot write the report: %s\n", error.c_str());
      rc = 1;
    }
  }
  if (!options.screenshot.empty() && !renderSystem.screenshotWritten()) rc = 1;  // the render system said why
  if (int verdict = AutoplayVerdict(options, report); verdict != 0 && rc == 0) rc = verdict;
  if (session && !session->divergence().empty()) std::fprintf(stderr, "%s\n", session->divergence().c_str());
  if (session && session->failed()) rc = 1;
  return rc;
}

// --record: the recording starts with the run; one line and false when its file cannot be written.
bool StartRecording(const swarmway::Options& options, uint64_t seed, uint64_t guidSeed, bool windowed,
                    std::unique_ptr<swarmway::RunSession>& session) {
  if (options.record.empty()) return true;
  std::string why;
  session = swarmway::RunSession::Record(options.record, options, seed, guidSeed, windowed, &why);
  if (!session) std::fprintf(stderr, "%s\n", why.c_str());
  return session != nullptr;
}

// Makes the data folder and takes its lock; one line and false when either fails.
bool TakeDataFolder(std::unique_ptr<sw::FolderLock>& lock) {
  std::filesystem::path dir;
  std::string why;
  if (!sw::Paths::PrepareDataDir(dir, &why)) {
    std::fprintf(stderr, "swarmway: the data folder %s cannot be made: %s\n", swarmway::Shown(dir.string()).c_str(),
                 why.c_str());
    return false;
  }
  switch (sw::FolderLock::Acquire(dir, lock, &why)) {
    case sw::FolderLock::Result::Locked:
      // Nobody else writes here now: what a kill left half-written goes.
      sw::RemoveStaleTemporaries(dir);
      return true;
    case sw::FolderLock::Result::Busy:
      std::fprintf(stderr, "swarmway: the data folder %s is in use by another swarmway (%s); one game per folder\n",
                   swarmway::Shown(dir.string()).c_str(), why.c_str());
      return false;
    case sw::FolderLock::Result::Failed:
      break;
  }
  std::fprintf(stderr, "swarmway: the data folder %s cannot be used: %s\n", swarmway::Shown(dir.string()).c_str(),
               why.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using swarmway::RunMode;
  std::vector<std::string> args(argv + 1, argv + argc);
  swarmway::ParseResult parsed = swarmway::ReadCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  const swarmway::Options& options = parsed.options;
  if (options.help) {
    std::fputs(swarmway::HelpText().c_str(), stdout);
    return 0;
  }
  if (!swarmway::MakeOutputFolders(options)) return 2;

  // Before anything else can install its own (SDL does for SIGINT and SIGTERM).
  sw::QuitSignals::Install();
  sw::Log::AddSink(std::make_unique<sw::TerminalSink>(stderr, isatty(fileno(stderr)) != 0));
  swarmway::BeginGameReport();  // every error line from here on counts

  // Made before the data folder's lock and so let go after it: a replay's
  // temporary data folder is removed once nothing holds it.
  std::unique_ptr<swarmway::RunSession> session;
  if (!options.replay.empty()) {
    // The recording's seed, options and saves, on a data folder of its own.
    sw::Resources::SetRoot(sw::Paths::AssetsDir());
    std::string why;
    std::filesystem::path folder;
    session = swarmway::RunSession::LoadReplay(options.replay, options.check, &why);
    if (!session || !session->MakeReplayDataFolder(folder, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 2;
    }
    parsed.options = session->ReplayOptions(parsed.options);
    sw::Paths::SetDataDir(folder);
  } else if (!options.dataDir.empty()) {
    sw::Paths::SetDataDir(options.dataDir);
  }
  std::unique_ptr<sw::FolderLock> dataLock;  // held until the last save is written
  if (!TakeDataFolder(dataLock)) return 2;
  sw::Resources::SetRoot(sw::Paths::AssetsDir());

  const uint64_t seed = swarmway::StartEngine(options);
  if (!options.headless) {
    sw::SdlApp app;
    sw::WindowOptions window;
    window.f11Fullscreen = false;  // F11 is the game's screenshot key
    window.fullscreen = options.fullscreen;
    window.rememberIn = &sw::Preferences::Get();  // size, place and fullscreen, restored next time
    std::string whyNot;
    if (app.Open(window, &whyNot)) {
      swarmway::KeepSteeringOffTheUI(app.input());
      const uint64_t guidSeed = swarmway::SeedGuidStream(RunMode::Window, options, session.get());
      if (!StartRecording(options, seed, guidSeed, true, session)) return 2;
      // A recorded run reads no wall clock, as a headless one: its replay has the recorded frame times only.
      if (session) sw::Clock::UseDeterministic(true);
      swarmway::AnnounceSeed(RunMode::Window, seed);
      return RunWindowed(options, app, session.get());
    }
    HeadlessPlan plan = PlanHeadless(options, RunMode::NoDisplay);
    std::fprintf(stderr, "swarmway: no display available (%s); %s\n", whyNot.c_str(), plan.note.c_str());
    const uint64_t guidSeed = swarmway::SeedGuidStream(RunMode::NoDisplay, options, session.get());
    if (!StartRecording(plan.options, seed, guidSeed, false, session)) return 2;
    return RunHeadless(plan.options, plan.frames, session.get());
  }
  const uint64_t guidSeed = swarmway::SeedGuidStream(RunMode::Headless, options, session.get());
  HeadlessPlan plan = PlanHeadless(options, RunMode::Headless);
  if (!StartRecording(plan.options, seed, guidSeed, false, session)) return 2;
  return RunHeadless(plan.options, plan.frames, session.get());
}
