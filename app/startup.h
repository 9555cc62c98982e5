// How swarmway starts, however it runs: the flags checked against each
// other, the engine started, the seeds of both random streams, the steering
// guard, the stats overlay and the first scene. The desktop program
// (main.cpp: a window, no display, headless) and the browser's (web_main.cpp)
// call these in this order, each rule written once here:
//
//   ReadCommandLine      flags read and checked (the browser has none)
//   StartEngine          the engine, its routines and tweens, the game's seed
//   SeedGuidStream       the GUID stream's seed, by run mode
//   KeepSteeringOffTheUI the steering keys' finger stays off buttons
//   StartScene           the stats overlay, then the demo or the game
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace sw {
class DesktopInput;
}  // namespace sw

class AutoPlayer;
class StatsOverlay;

namespace swarmway {

class RunSession;

enum class RunMode {
  Window,     // an SDL window opened
  NoDisplay,  // a window was wanted but none opened: headless, with a line saying so
  Headless,   // --headless (and every replay asked for without a window)
  Browser,    // the page's canvas
};

/// The command line read and its flags checked against each other. With
/// --help the checks are skipped (the list is shown). An error is one line
/// for the exit code 2.
ParseResult ReadCommandLine(const std::vector<std::string>& args);
/// What the flags say about each other (--levels needs --autoplay, a replay
/// takes no flag its recording holds, the strategy and cheats are known):
/// empty when the command line holds together, else one error line.
std::string CheckFlags(const Options& options);
/// --report, --screenshot and --record name files whose folders may not
/// exist yet: made now, like the data folder, so a run never ends without
/// its output. False after one error line.
bool MakeOutputFolders(const Options& options);

/// A seed drawn from the system, new each launch.
uint64_t SystemSeed();
/// The game's seed: --seed (a replay's options carry the recording's), else
/// drawn from the system.
uint64_t GameSeed(const Options& options);
/// The GUID stream's seed (member skins, screenshot names). A replay uses
/// the recording's, whatever the mode; otherwise a window or a page draws
/// its own, and a run without a window (made to be replayed) follows --seed.
uint64_t GuidSeed(RunMode mode, const Options& options, const RunSession* session);

/// Resets the engine on the game's seed, installs the routine scheduler and
/// the tweens, and sets the ads mode of --ads. Returns the seed.
uint64_t StartEngine(const Options& options);
/// Seeds the GUID stream for the mode (GuidSeed) and returns the seed.
uint64_t SeedGuidStream(RunMode mode, const Options& options, const RunSession* session);
/// The launch's seed in the log, where a player can read it again.
void AnnounceSeed(RunMode mode, uint64_t seed);

/// The steering keys' virtual finger goes down only where no UI lies, so a
/// key never presses a button.
void KeepSteeringOffTheUI(sw::DesktopInput& input);

/// How the automatic player's keys (and, for a popup without a key, its
/// pointer) reach the game: a window's event queue, or the headless layer.
using AutoplayHands = std::function<void(AutoPlayer&)>;

/// The stats overlay (with --stats in every build; in a debug build and in
/// the browser always, behind F3), then the demo (--demo) or the game's
/// first scene with the language of --lang, the start-up cheats and the
/// automatic player. Returns the overlay, null when there is none.
StatsOverlay* StartScene(const Options& options, RunMode mode, const AutoplayHands& hands = {});

}  // namespace swarmway
