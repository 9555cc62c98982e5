// swarmway: the game's executable.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/engine_demo.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/paths.h"

#include <unistd.h>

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

  sw::Log::AddSink(std::make_unique<sw::TerminalSink>(stderr, isatty(fileno(stderr)) != 0));
  if (!options.dataDir.empty()) sw::Paths::SetDataDir(options.dataDir);
  sw::Resources::SetRoot(sw::Paths::AssetsDir());

  bool headless = options.headless;
  if (!headless) {
    std::fprintf(stderr, "swarmway: this build has no window yet; running the headless demo\n");
    headless = true;
  }
  sw::EngineConfig config;
  config.headless = headless;
  config.seed = options.seed;
  sw::Engine::Get().Reset(config);

  swarmway::SetUpEngineDemo();
  sw::LoopOptions loop;
  loop.frames = options.frames > 0 ? options.frames : 600;
  sw::AppLoop::RunHeadless(loop);
  std::printf("%s\n", swarmway::FormatDemoReport(swarmway::EngineDemoReport()).c_str());
  return 0;
}
