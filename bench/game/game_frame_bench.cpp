// bench_game: the real game's frame with a big crowd.
//
// The shipped content from the preloader on, a fresh save, the first level
// played by a seeded, scripted finger (a slow sweep left and right, the same
// every run), with the crowd raised past the template's cap to N members and
// held there: a member lost to a gate or a hazard is put back before the
// next frame, as a + gate would. God mode keeps the level going to its
// finale. The frames from PLAY to the level's end (or --frames) are
// measured one by one: main-thread CPU time, heap allocations; the peak
// memory is the process's, each size running in a process of its own; the
// last column is the worst frame of the win screen coming in after the level.
//
//   bench_game [--members N[,N...]] [--frames F] [--seed S] [--warmup W] [--render] [--slow] [--profile-frame K]
//
// --render draws every frame with the game's GL renderer off-screen (EGL,
// llvmpipe without a GPU), 540x960 as the window: the times are then the
// main thread's whole frame, draw list and GL calls included (the driver's
// own threads rasterise beside it).
//
// Under callgrind, only the measured frames are profiled:
//   valgrind --tool=callgrind --instr-atstart=no bench_game --members 1000 --frames 300
// or one frame alone (counted from PLAY, warm-up included):
//   valgrind --tool=callgrind --instr-atstart=no bench_game --members 1000 --profile-frame 0
// --slow lists (on stderr) every measured frame over twice the median.
//
// Default sizes 200,1000,5000,10000. Prints one table line per size. Built
// only with the cheat console (the crowd cap is a developer switch that the
// player's build does not have).
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>  // Required for: CALLGRIND_START_INSTRUMENTATION (a no-op outside valgrind)
#define SW_PROFILE_START() CALLGRIND_START_INSTRUMENTATION
#define SW_PROFILE_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define SW_PROFILE_START()
#define SW_PROFILE_STOP()
#endif

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/desktop_input.h"
#include "engine/math/random.h"
#include "engine/platform/paths.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/routines/routine.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/content/game_content.h"
#include "game/core/path_facade.h"
#include "game/crowd/player_ball.h"
#include "game/player/player_manager.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  std::vector<int> members{200, 1000, 5000, 10000};
  int frames = 2400;  // bound of the measured frames (40 s of play; the first level takes about 31)
  int warmup = 0;     // frames after PLAY left out of the figures
  uint64_t seed = 7;
  bool render = false;
  bool listSlow = false;
  int profileFrame = -1;  // the one frame profiled, or -1: every measured frame
};

struct Figures {
  int members = 0;
  int frames = 0;
  double meanMembers = 0;
  double medianMs = 0, p99Ms = 0, worstMs = 0, meanMs = 0;
  double allocsPerFrame = 0;
  double steadyAllocs = 0;  // median of the per-frame counts
  long peakMb = 0;
  bool finished = false;   // the level reached its end within the bound
  double endScreenMs = 0;  // the worst of the frames after the level's end (the win screen coming in)
  sw::RenderStats drawn;   // --render: the last measured frame's
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// Frames after the level's end in which the win screen comes in.
constexpr int kEndScreenFrames = 600;

class QuietSink final : public sw::LogSink {
 public:
  void Write(const sw::LogEntry&) override {}
};

class GameRun {
 public:
  explicit GameRun(const Options& options) : options_(options) {
    std::string pattern = (fs::temp_directory_path() / "swarmway-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) data_ = pattern;
  }
  ~GameRun() {
    sw::Input::SetSource(nullptr);
    sw::Engine::Get().Reset();
    ui_.reset();
    render_.reset();
    std::error_code ec;
    if (!data_.empty()) fs::remove_all(data_, ec);
  }

  bool Launch(int members) {
    if (data_.empty()) return false;
    if (options_.render) {
      std::string error;
      std::unique_ptr<sw::Renderer> renderer = sw::CreateOffscreenRenderer({}, &error);
      if (!renderer) {
        std::fprintf(stderr, "bench_game: cannot render off-screen: %s\n", error.c_str());
        return false;
      }
      render_ = std::make_unique<sw::RenderSystem>(std::move(renderer));
    }
    // The game's log lines go nowhere: printing them would be timed with the frames.
    sw::Log::ClearSinks();
    sw::Log::AddSink(std::make_unique<QuietSink>());
    sw::Resources::SetRoot(fs::path(SWARMWAY_SOURCE_DIR) / "assets");
    sw::Paths::SetDataDir(data_);
    PathFacade::Reset();
    sw::sdk::Sdk::Reset();
    sw::sdk::Sdk::SetAdsMode(sw::sdk::AdsMode::None);
    sw::Random::Get().SetSeed(options_.seed);
    sw::Routines::Install();
    sw::Tweens::Install();
    sw::Screen::SetSize(540, 960);
    ui_ = std::make_unique<sw::UiSystem>();
    desktop_.SetInner(&finger_);
    sw::Input::SetSource(&desktop_);
    content::RegisterGameContent();
    content::SetDevelopmentCrowdCap(members);
    sw::SceneManager::LoadScene(content::kPreloaderSceneIndex);
    // The preloader, then the start screen's PLAY through its key.
    for (int i = 0; i < 1200 && !Running(); ++i) {
      if (i >= 300 && i % 60 == 0) sw::Actions::Inject(sw::Action::Submit);
      Frame();
    }
    return Running();
  }

  Figures Play(int members) {
    Figures f;
    f.members = members;
    PlayerBall* ball = Ball();
    ball->Setd_IsGodMode(true);
    std::vector<double> times;
    std::vector<double> allocs;
    times.reserve(static_cast<size_t>(options_.frames));
    allocs.reserve(static_cast<size_t>(options_.frames));
    const sw::Vector2 grip{270.0f, 760.0f};
    finger_.Press(grip);
    double membersSum = 0;
    for (int frame = 0; frame < options_.warmup + options_.frames; ++frame) {
      ball = Ball();
      if (!Running() || !ball) {
        f.finished = true;
        break;
      }
      if (ball->BallsAmmount() < members) ball->SetBalls(members);
      // A slow sweep across the road with a seeded wobble, the same every run.
      float t = static_cast<float>(frame) / 60.0f;
      float x = grip.x + 110.0f * std::sin(t * 1.1f) + 25.0f * std::sin(t * 3.7f + static_cast<float>(options_.seed));
      finger_.MoveTo({x, grip.y});
      const bool measured = frame >= options_.warmup;
      const bool profiled = options_.profileFrame < 0 ? measured : frame == options_.profileFrame;
      if (profiled) SW_PROFILE_START();
      sw::bench::AllocationScope scope;
      double start = ThreadCpuMs();
      Frame();
      double spent = ThreadCpuMs() - start;
      if (profiled) SW_PROFILE_STOP();
      if (!measured) continue;
      times.push_back(spent);
      allocs.push_back(static_cast<double>(scope.Count()));
      if (PlayerBall* after = Ball()) membersSum += after->BallsAmmount();
      if (render_) f.drawn = render_->renderer().LastStats();
    }
    finger_.Release();
    if (f.finished) {
      for (int frame = 0; frame < kEndScreenFrames; ++frame) {
        double start = ThreadCpuMs();
        Frame();
        f.endScreenMs = std::max(f.endScreenMs, ThreadCpuMs() - start);
      }
    }
    f.frames = static_cast<int>(times.size());
    if (times.empty()) return f;
    f.meanMembers = membersSum / static_cast<double>(times.size());
    double allocSum = 0, timeSum = 0;
    for (double a : allocs) allocSum += a;
    for (double t : times) timeSum += t;
    f.allocsPerFrame = allocSum / static_cast<double>(allocs.size());
    f.meanMs = timeSum / static_cast<double>(times.size());
    const std::vector<double> inOrder = times;
    std::sort(times.begin(), times.end());
    std::sort(allocs.begin(), allocs.end());
    f.medianMs = times[times.size() / 2];
    if (options_.listSlow) {
      for (size_t i = 0; i < inOrder.size(); ++i)
        if (inOrder[i] > 2.0 * f.medianMs)
          std::fprintf(stderr, "%d members: frame %zu after PLAY took %.3f ms (median %.3f)\n", members,
                       i + static_cast<size_t>(options_.warmup), inOrder[i], f.medianMs);
    }
    f.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    f.worstMs = times.back();
    f.steadyAllocs = allocs[allocs.size() / 2];
    return f;
  }

 private:
  static PlayerBall* Ball() {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->CurrentPlayer() : nullptr;
  }
  static bool Running() { return PlayerManager::Instance() && PlayerManager::Instance()->IsGameStarted() && Ball(); }
  static void Frame() {
    sw::Input::Sample();
    sw::Engine::Get().Tick(1.0 / 60.0);
  }

  Options options_;
  fs::path data_;
  sw::ScriptedInput finger_;
  sw::DesktopInput desktop_;
  std::unique_ptr<sw::UiSystem> ui_;
  std::unique_ptr<sw::RenderSystem> render_;
};

// One size in this process; false when the game never reached PLAY.
bool RunSize(const Options& options, int members, Figures& out) {
  GameRun run(options);
  if (!run.Launch(members)) return false;
  out = run.Play(members);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  out.peakMb = usage.ru_maxrss / 1024;
  return out.frames > 0;
}

void PrintHeader() {
  std::printf("%8s %7s %8s %9s %9s %9s %9s %12s %12s %9s %9s\n", "members", "frames", "held", "median_ms", "p99_ms",
              "worst_ms", "mean_ms", "allocs/frame", "median_alloc", "peak_MB", "end_ms");
}

void PrintLine(const Figures& f) {
  std::printf("%8d %7d %8.0f %9.3f %9.3f %9.3f %9.3f %12.1f %12.0f %9ld %9.3f%s\n", f.members, f.frames, f.meanMembers,
              f.medianMs, f.p99Ms, f.worstMs, f.meanMs, f.allocsPerFrame, f.steadyAllocs, f.peakMb, f.endScreenMs,
              f.finished ? "" : "  (bound reached)");
  if (f.drawn.drawCalls > 0)
    std::printf("         drawn: %d draw calls, %d instances, %d triangles, %d labels, %d UI triangles\n",
                f.drawn.drawCalls, f.drawn.instances, f.drawn.triangles, f.drawn.labels, f.drawn.uiTriangles);
  std::fflush(stdout);
}

bool ParseMembers(const std::string& text, std::vector<int>& out) {
  out.clear();
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    char* end = nullptr;
    long n = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || n <= 0 || n > 100000) return false;
    out.push_back(static_cast<int>(n));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return !out.empty();
}

bool ParseInt(const char* text, int low, int& out) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < low || n > 1000000) return false;
  out = static_cast<int>(n);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_game [--members N[,N...]] [--frames F] [--warmup W] [--seed S] [--render] [--slow]\n"
               "                  [--profile-frame K]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--members" && value && ParseMembers(value, options.members)) {
      ++i;
    } else if (arg == "--frames" && value && ParseInt(value, 1, options.frames)) {
      ++i;
    } else if (arg == "--warmup" && value && ParseInt(value, 0, options.warmup)) {
      ++i;
    } else if (arg == "--render") {
      options.render = true;
    } else if (arg == "--slow") {
      options.listSlow = true;
    } else if (arg == "--profile-frame" && value && ParseInt(value, 0, options.profileFrame)) {
      ++i;
    } else if (arg == "--seed" && value) {
      int seed = 0;
      if (!ParseInt(value, 0, seed)) return Usage();
      options.seed = static_cast<uint64_t>(seed);
      ++i;
    } else {
      return Usage();
    }
  }
  PrintHeader();
  int failures = 0;
  for (int members : options.members) {
    // A process per size: the peak memory is that size's alone.
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
      Figures figures;
      if (!RunSize(options, members, figures)) {
        std::fprintf(stderr, "bench_game: %d members: the level never started\n", members);
        _exit(1);
      }
      PrintLine(figures);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
