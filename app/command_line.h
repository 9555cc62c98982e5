// The swarmway command line: every flag, its value, and one clear error line
// for anything unknown or malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace swarmway {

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
  std::string lang;  // --lang: PL, EN, DE or FR for this run only (the saved choice stays); empty: the saved one
  bool fullscreen = false;  // start in borderless fullscreen
  bool stats = false;       // the stats overlay, shown from the start
  std::string ads;          // live | ready | none; empty: as the outside-services settings say
  std::string record;       // --record: the run's input goes to this file (app/replay.h)
  std::string replay;       // --replay: plays this recording back instead of a new run
  bool check = false;       // with --replay: stop with an error at the first state that differs
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// Outside text (a flag, a path, a cheat) as it is shown in an error line:
/// control characters escaped as \xNN and long values cut, so the error
/// stays one readable line.
std::string Shown(const std::string& text);
/// One line per flag.
std::string HelpText();

}  // namespace swarmway
