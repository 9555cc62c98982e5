// Recording a run and playing it back (--record FILE, --replay FILE).
//
// A recording (engine/input/input_recording.h has the file format) holds
// what makes a run: the game's version, both random seeds, the options
// that shape it besides input (first scene, start-up cheats, language, ads
// mode), the data folder's saves and preferences as they were at the start,
// and every frame's input and length. It also holds checkpoints: the hash
// of the game's state (GameStateHash) every kCheckpointFrames frames, at
// every level end and after the last frame.
//
// A replay runs headless on a temporary data folder made from the recorded
// saves (the player's own folder is never touched), feeds the recorded
// input frame by frame on the recorded clock, and compares its checkpoints
// with the recording's: with --check the first that differs ends the run
// with one line naming the frame and exit code 1.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_report.h"
#include "engine/core/event.h"
#include "engine/input/input_recording.h"
#include "engine/platform/app_loop.h"

namespace swarmway {

/// What the recording must match to be replayed: the game's own version and
/// the build version of its settings.
std::string GameVersion();

class RunSession {
 public:
  /// A state checkpoint every this many frames (one second at 60 fps).
  static constexpr int kCheckpointFrames = 60;
  /// The data folder's files above this size are not embedded (a line says so).
  static constexpr uintmax_t kLargestEmbeddedFile = 1u << 20;

  ~RunSession();

  /// A recording of the run about to start, written to `path`; the data
  /// folder (already taken) is embedded as it is now. Null with one line in
  /// `error` when the file cannot be written.
  static std::unique_ptr<RunSession> Record(const std::string& path, const Options& options, uint64_t seed,
                                            uint64_t guidSeed, bool windowed, std::string* error);
  /// Reads a recording to replay. Null with one line in `error` for a file
  /// that is missing, damaged, of another version or whose header is cut.
  static std::unique_ptr<RunSession> LoadReplay(const std::string& path, bool check, std::string* error);

  bool replaying() const { return replay_ != nullptr; }
  /// A replay's run: the given options (report, screenshot) with the
  /// recorded seed, scene, cheats, language and ads mode.
  Options ReplayOptions(const Options& given) const;
  uint64_t seed() const { return seed_; }
  uint64_t guidSeed() const { return guidSeed_; }
  /// A replay: makes the temporary data folder from the recorded saves (it
  /// goes with the session). False with one line in `error`.
  bool MakeReplayDataFolder(std::filesystem::path& folder, std::string* error);

  /// Before the scene starts: hooks into the frame (and for a replay
  /// installs its input source).
  void Begin();
  /// A replay's headless loop: the recorded frames on the recorded clock,
  /// ended as AppLoop::RunHeadless ends (beforeShutdown, then the quit path).
  int RunHeadless(const sw::LoopOptions& options);
  /// A windowed replay's next frame length: the recorded one (`measured`
  /// once the recording is played out).
  double NextFrameSeconds(double measured) const { return replay_ ? replay_->NextSeconds(measured) : measured; }
  /// After the last frame, while the scene stands: the final checkpoint.
  void End();

  const std::vector<LevelEndHash>& levelHashes() const { return levelHashes_; }
  /// A replay's verdict: empty while every checkpoint matched, else the line that says where it did not.
  const std::string& divergence() const { return divergence_; }
  /// With --check, a divergence fails the run.
  bool failed() const { return check_ && !divergence_.empty(); }
  /// The recording ended inside a record (a crash while it was written).
  bool truncated() const { return truncated_; }
  size_t recordedFrames() const;
  uint64_t bytesWritten() const { return writer_.Size(); }

  /// The recorded pause state changes, from the pause watcher.
  void NotePause(bool paused);

 private:
  class FrameHook;
  RunSession();
  void EndOfFrame();
  void Checkpoint(sw::CheckpointKind kind);
  void SubscribeLevelEnds();

  std::map<std::string, std::string> header_;
  uint64_t seed_ = 0, guidSeed_ = 0;
  bool check_ = false;
  bool truncated_ = false;
  std::unique_ptr<sw::ReplayInput> replay_;
  std::vector<sw::Checkpoint> recordedCheckpoints_;
  size_t nextCheckpoint_ = 0;
  sw::InputRecordWriter writer_;
  std::unique_ptr<FrameHook> hook_;
  std::filesystem::path tempFolder_;
  double realtimeBefore_ = 0.0;
  bool paused_ = false;
  bool levelsSubscribed_ = false;
  int levelEnded_ = 0;  // 1 won, 2 lost in this frame
  std::vector<LevelEndHash> levelHashes_;
  std::string divergence_;
  std::vector<sw::ScopedConnection> connections_;
};

}  // namespace swarmway
