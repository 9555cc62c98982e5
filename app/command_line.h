// The swarmway command line: every flag, its value, and one clear error line
// for anything unknown or malformed. Each flag is read on its own here; what
// flags say about each other is checked at start-up (app/startup.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace swarmway {

/// The largest --frames and --levels.
inline constexpr int kMostFrames = 100000000;
inline constexpr int kMostLevels = 1000000;
inline constexpr int kMostCrowd = 20000;  // --crowd: past this the pools alone take seconds to fill

struct Options {
  bool help = false;
  bool headless = false;
  int frames = -1;  // -1: until the player quits
  uint64_t seed = 0;
  bool seedGiven = false;  // without --seed each launch draws its seed from the system
  std::string dataDir;
  std::string scene = "preloader";  // preloader | game
  bool demo = false;
  std::string screenshot;
  bool autoplay = false;
  std::string autoplayStrategy;
  std::string autoplayInput = "pointer";  // --autoplay-input: pointer | keys
  int levels = -1;
  std::string report;
  std::vector<std::pair<std::string, std::string>> cheats;  // NAME, VALUE
  std::string
      lang;  // --lang: PL, EN, DE or FR (as saved) for this run only (the saved choice stays); empty: the saved one
  bool fullscreen = false;         // start in borderless fullscreen
  bool stats = false;              // the stats overlay, shown from the start
  std::string ads;                 // live | ready | none; empty: as the outside-services settings say
  std::string record;              // --record: the run's input goes to this file (app/replay.h)
  std::string replay;              // --replay: plays this recording back instead of a new run
  bool check = false;              // with --replay: stop with an error at the first state that differs
  int crowd = 0;                   // --crowd (cheat builds): the crowd held at this many members; 0: the game's own
  std::vector<std::string> given;  // the flags on the command line, in order, each once
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

/// Reads each flag and its value; does not check the flags against each
/// other (CheckFlags in app/startup.h does).
ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// Whether a recording holds what this flag sets, so that it cannot be
/// given with --replay.
bool ARecordingHolds(const std::string& flag);
bool Given(const Options& options, const std::string& flag);
/// Outside text (a flag, a path, a cheat) as it is shown in an error line:
/// control characters escaped as \xNN and long values cut, so the error
/// stays one readable line.
std::string Shown(const std::string& text);
/// One line per flag.
std::string HelpText();

}  // namespace swarmway
