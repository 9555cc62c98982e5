// A short account of a run: what the headless game prints at the end and
// what --report writes as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swarmway {

/// Where a level ended in a recorded or replayed run, and the game's state
/// there (GameStateHash).
struct LevelEndHash {
  int64_t frame = 0;
  bool won = false;
  uint64_t hash = 0;
};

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
  std::vector<LevelEndHash> levelHashes;  // a recorded or replayed run's level ends
};

/// A hash of what a run's divergence shows in first: the wallet (coins,
/// level, won levels), the crowd's count, where the crowd is (the ball's
/// side rig, which the drag moves), the states of both random streams and
/// the game clock. Cheap enough for every frame.
uint64_t GameStateHash();
/// The hash as the report and the replay's lines show it: 16 hex digits.
std::string HashText(uint64_t hash);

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
