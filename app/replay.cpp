/*
 * Records a run into a file and plays it back, comparing hashes of the game's state along the way
 * to find where the two part. A recording's header carries the seeds, the options and the saved
 * files, and LoadReplay, MakeReplayDataFolder and ReplayOptions turn it back into the same
 * starting point. Begin then hooks the session into the engine, and EndOfFrame drives the rest: it
 * writes the frame when recording, and passes checkpoints to Checkpoint, which writes or compares
 * them. End adds the final checkpoint and has to run before the engine shuts down, while the state
 * it hashes is still there.
 */
#include "app/replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/paths.h"
#include "engine/platform/quit_signals.h"
#include "game/core/managers_content_setup.h"
#include "game/levelflow/game_play_manager.h"
#include "game/localization/language.h"

#ifndef SWARMWAY_APP_VERSION
#define SWARMWAY_APP_VERSION "0"
#endif

namespace swarmway {

namespace fs = std::filesystem;

namespace {

// Header keys that start with this carry a file's bytes. The readers cut it off with substr(5),
// its length, so the two change together.
constexpr const char* kDataPrefix = "data/";

// The window's pause, as the recording must hold it: only what the platform
// did between frames (a pause the game raises itself happens again in a replay).
class PauseWatcher final : public sw::Component {
 public:
  // Null until Begin sets it, just after the component is added; OnApplicationPause tests for
  // that.
  RunSession* session = nullptr;

 protected:
  void OnApplicationPause(bool paused) override {
    if (session && !sw::Engine::Get().inFrame()) session->NotePause(paused);
  }
};

// One name=value line per cheat, the form SplitCheats reads back.
std::string Join(const std::vector<std::pair<std::string, std::string>>& cheats) {
  std::string out;
  for (const auto& [name, value] : cheats) out += name + "=" + value + "\n";
  return out;
}

std::vector<std::pair<std::string, std::string>> SplitCheats(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // The first '=' splits, so a value may hold more of them: "x=a=b" gives the name x and the
    // value "a=b". A line without one is all name, with an empty value.
    const size_t eq = line.find('=');
    out.emplace_back(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
  }
  return out;
}

// Digits only: strtoull alone would read "-1" as 2^64-1 and " 5" as 5.
bool ParseU64(const std::string& text, uint64_t& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text.c_str(), &end, 10);
  // On overflow strtoull returns the largest value and reports it through errno alone, which it
  // never clears itself. So 18446744073709551615 passes and 18446744073709551616 is refused.
  return errno == 0 && end && *end == '\0';
}

// The files a run starts from: the saves, the preferences, a local remote
// configuration. Left out: the lock, half-written temporaries, what the game
// only ever appends to (analytics lines) and screenshots.
bool Embedded(const fs::path& relative) {
  const std::string name = relative.filename().string();
  if (name == sw::FolderLock::kFileName) return false;
  if (relative.extension() == ".tmp" || relative.extension() == ".jsonl" || relative.extension() == ".png")
    return false;
  // Tests the path's first part, so it leaves out the top folder of that name and all below it,
  // but not one nested deeper. The empty test comes first because an empty path has no part to
  // look at.
  return !relative.empty() && *relative.begin() != "Screenshots";
}

// A recorded file's place in the replay's folder: relative, without "..",
// so a recording cannot write outside the folder it is replayed in.
bool SafeRelative(const std::string& text) {
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  const fs::path p(text);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Looks at whole parts, so "a/../b" is refused while a file named "a..b" passes. The empty part
  // catches a trailing slash: "saves/" names a folder, not a file.
  for (const fs::path& part : p)
    if (part == ".." || part == "." || part.empty()) return false;
  return true;
}

}  // namespace

// LoadReplay compares this whole text, so a different build number alone is enough to refuse a
// recording. The build reads "?" when there are no build settings.
std::string GameVersion() {
  const BuildVersionSettings* build = BuildVersionSettings::Instance();
  return std::string(SWARMWAY_APP_VERSION) + " (build " + (build ? build->BuildVersion() : std::string("?")) + ")";
}

// Passes the engine's end of frame on to the session. It holds a plain reference, so the session's
// destructor takes it out of the engine before either goes.
class RunSession::FrameHook final : public sw::Subsystem {
 public:
  explicit FrameHook(RunSession& session) : session_(session) {}
  void EndOfFrame() override { session_.EndOfFrame(); }

 private:
  RunSession& session_;
};

RunSession::RunSession() = default;

RunSession::~RunSession() {
  if (hook_) sw::Engine::Get().RemoveSubsystem(hook_.get());
  // Cleared only while it is still this replay's source; one that was set later stays.
  if (replay_ && sw::Input::source() == replay_.get()) sw::Input::SetSource(nullptr);
  writer_.Close();
  if (!tempFolder_.empty()) {
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(tempFolder_, ec);
  }
}

// Starts a recording and copies the data folder as it is at this moment, so it has to be called
// before the scene can change the saves. A file that cannot be read is left out with a warning;
// only a recording that cannot be opened gives null.
std::unique_ptr<RunSession> RunSession::Record(const std::string& path, const Options& options, uint64_t seed,
                                               uint64_t guidSeed, bool windowed, std::string* error) {
  std::unique_ptr<RunSession> s(new RunSession());
  s->seed_ = seed;
  s->guidSeed_ = guidSeed;
  auto& h = s->header_;
  h["version"] = GameVersion();
  h["seed"] = std::to_string(seed);
  h["guidSeed"] = std::to_string(guidSeed);
  h["scene"] = options.scene;
  h["cheats"] = Join(options.cheats);
  h["lang"] = options.lang;
  h["ads"] = options.ads;
  h["windowed"] = windowed ? "1" : "0";
  h["checkpointFrames"] = std::to_string(kCheckpointFrames);
  // Kept as information: ReplayOptions does not read it and turns the automatic player off.
  if (options.autoplay) h["autoplay"] = options.autoplayStrategy.empty() ? "choose" : options.autoplayStrategy;

  const fs::path data = sw::Paths::DataDir();
  std::error_code ec;
  // An error while stepping ends the walk without throwing. One from looking at a single file does
  // not, because the next increment sets ec anew.
  for (auto it = fs::recursive_directory_iterator(data, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // is_regular_file follows links, so a link to a file needs the second test to be left out.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const fs::path relative = fs::relative(it->path(), data, ec);
    if (ec || !Embedded(relative)) continue;
    if (it->file_size(ec) > kLargestEmbeddedFile) {
      sw::Log::Warning("[REPLAY] " + relative.generic_string() +
                       " is too large to go into the recording; a replay starts without it");
      continue;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!sw::ReadFile(it->path(), bytes, &why, kLargestEmbeddedFile)) {
      sw::Log::Warning("[REPLAY] " + why + "; a replay starts without it");
      continue;
    }
    // The path is stored with forward slashes: saves/a.json in the data folder becomes the key
    // "data/saves/a.json".
    h[kDataPrefix + relative.generic_string()] = std::string(bytes.begin(), bytes.end());
  }
  std::string why;
  if (!s->writer_.Open(path, h, &why)) {
    if (error) *error = "swarmway: --record: cannot write the recording: " + why;
    return nullptr;
  }
  return s;
}

// Reads and checks the whole recording before anything of the run is set up. Any refusal returns
// null with its reason in `error`.
std::unique_ptr<RunSession> RunSession::LoadReplay(const std::string& path, bool check, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = "swarmway: cannot replay " + Shown(path) + ": " + why;
    return nullptr;
  };
  sw::Recording recording;
  std::string why;
  if (sw::ReadRecording(path, recording, &why) != sw::ReadRecordingResult::Ok) return refuse(why);
  std::unique_ptr<RunSession> s(new RunSession());
  s->header_ = recording.header;
  // A missing key reads as empty text, so the checks below treat the two alike.
  auto value = [&](const char* key) {
    auto it = s->header_.find(key);
    return it == s->header_.end() ? std::string() : it->second;
  };
  const std::string version = value("version");
  if (version != GameVersion())
    return refuse("it was recorded by version " + Shown(version) + ", this is " + Shown(GameVersion()));
  for (const char* key : {"seed", "guidSeed"}) {
    const std::string text = value(key);
    if (text.empty()) return refuse("it is damaged: no seed in its header");
    // The condition picks the member that ParseU64 writes to. Comparing with a std::string
    // compares the letters, not the pointers.
    if (!ParseU64(text, key == std::string("seed") ? s->seed_ : s->guidSeed_))
      return refuse("it is damaged: its " + std::string(key) + " '" + Shown(text) +
                    "' is not a whole number from 0 to 18446744073709551615");
  }
  // A language the game does not have would leave the replay on the saved one, not the recorded one.
  if (const std::string lang = value("lang"); !lang.empty() && !LanguageFromName(lang))
    return refuse("it is damaged: its language '" + Shown(lang) + "' is none of PL, EN, DE, FR");
  // rfind with position 0 is a "starts with" test. All names are checked here, so
  // MakeReplayDataFolder can join them to its folder without looking again.
  for (const auto& [key, bytes] : s->header_)
    if (key.rfind(kDataPrefix, 0) == 0 && !SafeRelative(key.substr(5)))
      return refuse("it is damaged: a saved file named " + Shown(key.substr(5)));
  if (recording.frameCount == 0) return refuse("it holds no frame");
  s->check_ = check;
  s->truncated_ = recording.truncated;
  s->recordedCheckpoints_ = std::move(recording.checkpoints);
  s->replay_ = std::make_unique<sw::ReplayInput>(std::move(recording.frameRecords), recording.frameCount);
  return s;
}

// Starts from the given options, so the report and screenshot paths stay the caller's, and
// replaces what shapes the run with the recording's values.
Options RunSession::ReplayOptions(const Options& given) const {
  Options o = given;
  auto value = [&](const char* key) {
    auto it = header_.find(key);
    return it == header_.end() ? std::string() : it->second;
  };
  o.seed = seed_;
  o.seedGiven = true;
  o.scene = value("scene") == "game" ? "game" : "preloader";
  o.cheats = SplitCheats(value("cheats"));
  o.lang = value("lang");
  o.ads = value("ads");
  o.headless = given.headless;  // a window shows the replay; its frames still follow the recording
  o.autoplay = false;           // its steering and taps are in the recorded input
  o.levels = -1;
  o.demo = false;
  o.frames = static_cast<int>(std::min<size_t>(recordedFrames(), kMostFrames));
  // --frames can shorten a replay but not lengthen it: of 5000 recorded frames, 300 plays 300 and
  // 9000 still plays 5000.
  if (given.frames > 0 && given.frames < o.frames) o.frames = given.frames;
  return o;
}

size_t RunSession::recordedFrames() const { return replay_ ? replay_->size() : 0; }

bool RunSession::MakeReplayDataFolder(fs::path& folder, std::string* error) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "swarmway-replay-XXXXXX").string();
  // mkdtemp fills in the X's inside the string's own buffer, so afterwards `pattern` is the name
  // of the folder it made.
  if (!mkdtemp(pattern.data())) {
    if (error) *error = "swarmway: cannot make a data folder for the replay in " + base.string();
    return false;
  }
  // Noted before the first file is written, so that the destructor also removes a folder that was
  // only partly filled.
  tempFolder_ = folder = pattern;
  for (const auto& [key, bytes] : header_) {
    if (key.rfind(kDataPrefix, 0) != 0) continue;
    std::string why;
    if (!sw::WriteFileAtomic(folder / fs::path(key.substr(5)), std::string_view(bytes), &why)) {
      if (error) *error = "swarmway: cannot set up the replay's data folder: " + why;
      return false;
    }
  }
  return true;
}

void RunSession::Begin() {
  hook_ = std::make_unique<FrameHook>(*this);
  // After everything else at the end of a frame: the frame's state is settled.
  sw::Engine::Get().AddSubsystem(hook_.get(), 1000, 1000, 1000, 1000);
  sw::GameObject* go = sw::GameObject::Create("RunSession");
  // Keeps the pause watcher alive when the scene changes.
  sw::DontDestroyOnLoad(go);
  go->AddComponent<PauseWatcher>()->session = this;
  // The start mark for the first frame's length; EndOfFrame renews it after each frame.
  realtimeBefore_ = sw::Time::realtimeSinceStartup();
  if (replay_) sw::Input::SetSource(replay_.get());
}

// The state holds until the next change, and EndOfFrame writes it with each recorded frame.
void RunSession::NotePause(bool paused) { paused_ = paused; }

// Tried at the end of each frame until the game's flow manager exists, then done once.
void RunSession::SubscribeLevelEnds() {
  GamePlayManager* flow = GamePlayManager::Instance();
  if (levelsSubscribed_ || !flow) return;
  levelsSubscribed_ = true;
  // The handlers only leave a mark, 1 for won and 2 for lost. EndOfFrame picks it up, so the hash
  // is taken from the settled frame and not from the middle of the event.
  connections_.emplace_back(flow->OnLvlSuccess.Subscribe([this](int) { levelEnded_ = 1; }));
  connections_.emplace_back(flow->OnLvlFailed.Subscribe([this] { levelEnded_ = 2; }));
}

void RunSession::EndOfFrame() {
  if (!replay_ && writer_.IsOpen()) {
    const double seconds = sw::FrameSecondsFromClock(realtimeBefore_);
    if (!writer_.WriteFrame(sw::RecordedFrame::Capture(seconds, paused_)))
      sw::Log::Error("[REPLAY] The recording stopped: " + writer_.error());
  }
  realtimeBefore_ = sw::Time::realtimeSinceStartup();
  if (levelEnded_) {
    const bool won = levelEnded_ == 1;
    levelEnded_ = 0;
    Checkpoint(won ? sw::CheckpointKind::LevelWon : sw::CheckpointKind::LevelLost);
    levelHashes_.push_back({sw::Time::frameCount(), won, GameStateHash()});
  }
  // A level that ends on such a frame gives two checkpoints, the level's first. Replays pair
  // checkpoints by their order, so this order must be the same in both runs.
  if (sw::Time::frameCount() % kCheckpointFrames == 0) Checkpoint(sw::CheckpointKind::Periodic);
  SubscribeLevelEnds();
}

void RunSession::Checkpoint(sw::CheckpointKind kind) {
  const sw::Checkpoint now{sw::Time::frameCount(), GameStateHash(), kind};
  if (!replay_) {
    if (writer_.IsOpen() && !writer_.WriteCheckpoint(now))
      sw::Log::Error("[REPLAY] The recording stopped: " + writer_.error());
    return;
  }
  // Only the first difference is kept, since later ones would follow from it. Checkpoints beyond
  // the last recorded one have nothing to be compared with.
  if (!divergence_.empty() || nextCheckpoint_ >= recordedCheckpoints_.size()) return;
  const sw::Checkpoint& then = recordedCheckpoints_[nextCheckpoint_++];
  if (then == now) return;
  // Indexed by the kind's numeric value, so the texts must stay in the enum's order.
  static const char* kKinds[] = {"a checkpoint", "a won level", "a lost level", "the run's end"};
  // The earlier of the two frames is where the runs parted: a level won at frame 1210 in the
  // recording and at 1195 in the replay is reported at 1195.
  const sw::Checkpoint& first = then.frame <= now.frame ? then : now;
  if (then.frame != now.frame || then.kind != now.kind)
    divergence_ = "swarmway: the replay differs from the recording at frame " + std::to_string(first.frame) +
                  ": the recording has " + kKinds[static_cast<int>(then.kind)] + " at frame " +
                  std::to_string(then.frame) + ", the replay " + kKinds[static_cast<int>(now.kind)] + " at frame " +
                  std::to_string(now.frame);
  else
    divergence_ = "swarmway: the replay differs from the recording at frame " + std::to_string(now.frame) + " (" +
                  kKinds[static_cast<int>(now.kind)] + "): state " + HashText(now.hash) + ", recorded " +
                  HashText(then.hash);
  // Without --check the replay plays on after a difference.
  if (check_) sw::Application::Quit();
}

// For a replaying session only, as it uses replay_ without a test. A negative frame count means no
// bound but the recording's own end; the result is the number of frames played.
int RunSession::RunHeadless(const sw::LoopOptions& options) {
  int frame = 0;
  while ((options.frames < 0 || frame < options.frames) && !replay_->done() && !sw::QuitSignals::QuitOnSignal() &&
         !sw::Application::quitRequested()) {
    sw::AppLoop::Frame(replay_->NextSeconds(options.frameSeconds));
    ++frame;
    if (options.afterFrame) options.afterFrame(frame);
  }
  // Comes before Shutdown because the callback captures the report and calls End, which both read
  // the live game.
  if (options.beforeShutdown) options.beforeShutdown(frame);
  sw::Engine::Get().Shutdown();
  return frame;
}

void RunSession::End() {
  // Stopped at a divergence or before the recording's last frame: its end is not the recording's.
  if (failed() || (replay_ && !replay_->done())) return;
  Checkpoint(sw::CheckpointKind::Final);
  // Every frame there is matched, but a cut recording cannot show that its
  // run ended as recorded: --check does not pass it.
  if (replay_ && truncated_ && divergence_.empty()) {
    // Reached only when every compared checkpoint matched. With --check the text becomes the
    // divergence; otherwise it is just a warning.
    const std::string line = "the recording is truncated: it ends after frame " + std::to_string(replay_->size()) +
                             " without the run's final checkpoint";
    if (check_)
      divergence_ = "swarmway: " + line;
    else
      sw::Log::Warning("[REPLAY] " + line);
  }
}

}  // namespace swarmway
