// A short account of a run: what the headless game prints at the end and
// what --report writes as JSON.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/frame_timings.h"

namespace swarmway {

/// Where a level ended in a recorded or replayed run, and the game's state
/// there (GameStateHash).
struct LevelEndHash {
  int64_t frame = 0;
  bool won = false;
  uint64_t hash = 0;
};

/// One level the automatic player played, and its cycle: from its PLAY to
/// the next level's PLAY (the first from the start of the run, the last to
/// the end), so the win reward and the upgrades bought before the next level
/// count with it. coinsAfter - coinsBefore = pickups + rewards - purchases.
struct PlayedLevel {
  int level = 0;  // the level number played
  bool won = false;
  bool finished = false;  // false: the run ended while it was being played
  std::string
      failSource;  // a lost level: spikes, hole, moving_barrier, barricade, gate, fell, boss, walls, finish, quit
  int crowd = 0;   // members at the result
  int crowdAtFinale = -1;                    // members when the crowd reached the end segment; -1: never reached
  std::map<std::string, int> losses;         // members lost on the road by what took them (spikes, hole, ...)
  std::string finale;                        // walls, boss or finish: the end segment of the road
  int walls = -1;                            // walls broken (a wall finale that was reached)
  std::string boss;                          // a boss finale: won, lost or not_reached
  int bossHp = -1;                           // a boss finale: the boss's hit points when the crowd reached it
  bool bossFrozen = false;                   // the player froze the boss (a rewarded ad)
  int mistakes = 0;                          // casual: gate rows it took the worse gate of or saw too late
  int startUnitsBoost = 0, incomeBoost = 0;  // the upgrades held when the level started
  int coinsBefore = 0, coinsAfter = 0;
  int pickups = 0;                    // coins collected on the road (income boost included)
  int rewards = 0;                    // win reward, its ad multiplier, wheel and other gifts
  int purchases = 0;                  // coins paid for upgrades
  int upgrades = 0;                   // upgrades bought in the cycle
  float playSeconds = 0.0f;           // game seconds from PLAY to the result
  float finaleSeconds = -1.0f;        // of them, from reaching the end segment to the result; -1: never reached
  float standSeconds = 0.0f;          // of them, on the road with the crowd standing (barricade fights)
  std::vector<std::string> segments;  // the road's segments, end segment included
};

/// What the automatic player did in a run.
struct AutoplayRecord {
  std::string strategy;
  std::string input;      // pointer | keys
  int initialCoins = -1;  // the wallet when the saved progress was loaded
  int upgradesBought = 0;
  int pointerPresses = 0;  // presses of the player's own pointer (taps and drags)
  int keyPresses = 0;
  std::vector<PlayedLevel> levels;
};

struct GameReport {
  struct PopUps {
    std::string popUp;   // "StartUIPopUp"
    std::string source;  // "login_game"; empty for popups without one
    int count = 0;       // requests of this popup from this source
  };

  int frames = 0;
  float gameSeconds = 0.0f;
  uint64_t seed = 0;  // the run is replayed with --seed this
  std::string scene;
  int managers = 0;
  std::vector<PopUps> popUps;  // in the order each was first requested
  int errors = 0;              // every error line of the run, the quit path's saves included
  int coins = -1;              // -1: no wallet in this run
  int level = -1;
  int completedLevels = -1;  // won-level records in the wallet
  int levelsWon = -1;        // with --autoplay
  int levelsLost = -1;
  std::string signal;                     // "SIGTERM" when a quit signal ended the run
  std::vector<LevelEndHash> levelHashes;  // a recorded or replayed run's level ends
  int screenWidth = 0, screenHeight = 0;  // the frame's size in pixels at the end
  bool hasAutoplay = false;
  AutoplayRecord autoplay;  // with --autoplay
  /// A windowed run's frame times: over the frames of levels being played
  /// (`inLevels`), and over every frame of the run.
  bool hasWindowFrames = false;
  sw::FrameTimingsSummary inLevels, allFrames;
};

/// Whether a level is being played now (a run's frame times count these frames).
bool IsPlayingLevel();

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

/// Whether an output file (--report, --screenshot, --record) may be written
/// at `path`: nothing there yet, or a regular file (not a link, a device, a
/// named pipe or a folder, which a write would replace or hang on). False
/// with the reason in `why`.
bool IsWritableOutputPath(const std::string& path, std::string* why);
/// Writes the report's JSON to `path`, a regular file only; false with `error`.
bool WriteGameReportFile(const std::string& path, const GameReport& report, std::string* error);

}  // namespace swarmway
