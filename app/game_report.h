// A short account of a run: what the headless game prints at the end and
// what --report writes as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swarmway {

struct GameReport {
  struct PopUps {
    std::string popUp;   // "StartUIPopUp"
    std::string source;  // "login_game"; empty for popups without one
    int count = 0;       // requests of this popup from this source
  };

  int frames = 0;
  float gameSeconds = 0.0f;
  uint64_t seed = 0;   // the run is replayed with --seed this
  std::string scene;
  int managers = 0;
  std::vector<PopUps> popUps;  // in the order each was first requested
  int errors = 0;      // every error line of the run, the quit path's saves included
  int coins = -1;      // -1: no wallet in this run
  int level = -1;
  int completedLevels = -1;  // won-level records in the wallet
  int levelsWon = -1;  // with --autoplay
  int levelsLost = -1;
  std::string signal;  // "SIGTERM" when a quit signal ended the run
};

/// Starts counting error lines for the report; call before anything can fail.
void BeginGameReport();
/// Reads the state of the game now (call after the last frame, before shutdown).
GameReport CaptureGameReport();
/// Adds what only the end of the run knows: the errors logged since the
/// capture (the saves of the quit path) and the quit signal, if any.
void CompleteGameReport(GameReport& report);
std::string FormatGameReport(const GameReport& report);
std::string GameReportJson(const GameReport& report);

}  // namespace swarmway
