/*
 * Collects what a run did into a GameReport and writes it as one text line or as JSON.
 * BeginGameReport starts counting logged errors, CaptureGameReport reads the live managers and the
 * automatic player, and CompleteGameReport then refreshes what may have changed since.
 * FormatGameReport and GameReportJson work from the finished report alone. GameStateHash stands
 * apart: it folds the current game state into one number, so that two runs can be compared.
 */
#include "app/game_report.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/auto_player.h"
#include "app/command_line.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/quit_signals.h"
#include "game/core/game_manager.h"
#include "game/crowd/player_ball.h"
#include "game/player/player_manager.h"
#include "game/ui/pop_up_manager.h"

namespace swarmway {

namespace {
// Counts entries of level Error and ignores the others.
class ErrorCounter : public sw::LogSink {
 public:
  void Write(const sw::LogEntry& entry) override { errors += entry.level == sw::LogLevel::Error ? 1 : 0; }
  int errors = 0;
};
// Shared by the functions below and null until BeginGameReport runs. The log was given ownership
// of the object, so it is not to be deleted here.
ErrorCounter* gCounter = nullptr;

// Game time is a sum of float frame lengths (900 frames make 14.9999 s): shown to the hundredth.
std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
  return text;
}
// FNV-1a, 64 bits.
class Hasher {
 public:
  // The order of the two steps is what makes this the 1a variant: XOR the byte in first, then
  // multiply. Swapping them changes every hash of non-empty data.
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 0x100000001b3ull;
    }
  }
  template <typename T>
  void Add(T value) {
    // Hashes the value's raw bytes, so its type counts as well: -1 as an int and as an int64_t
    // give different results. Pass plain numbers; a struct could bring in padding bytes with no
    // defined content. Floats are compared bit for bit this way, without tolerance.
    Bytes(&value, sizeof value);
  }
  uint64_t Hash() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};
}  // namespace

// The values added, their types and their order together define the hash. Changing any of them
// makes hashes stored earlier useless for comparison.
uint64_t GameStateHash() {
  Hasher h;
  h.Add(sw::Time::time());
  // The generators' states through copies: drawing from them leaves the game's own untouched.
  sw::Random random = sw::Random::Get();
  // The next two numbers stand for the generator's inner state: a run that has drawn once more or
  // once less shows up here even while the rest of the state still agrees.
  h.Add(random.NextU32());
  h.Add(random.NextU32());
  sw::GuidSource guids = sw::GuidSource::Get();
  h.Add(guids.NewGuidHash());
  PlayerManager* player = PlayerManager::Instance();
  if (!player) {
    // A marker for "no player manager"; the hash ends here because everything below is read
    // through it.
    h.Add(-1);
    return h.Hash();
  }
  const PlayerWallet& wallet = player->Wallet();
  h.Add(wallet.Coins());
  h.Add(wallet.CurrentLvlNo());
  // How many levels are completed, not which. The cast fixes the width at 64 bits, whatever size_t
  // is on the platform.
  h.Add(static_cast<int64_t>(wallet.CompletedLvls().size()));
  if (PlayerBall* ball = player->CurrentPlayer()) {
    h.Add(ball->BallsAmmount());
    // The ball runs down the road; the crowd on its rig is where the drag put it.
    sw::Vector3 at = ball->transform()->position();
    // Without a rig the ball's own position stays in use.
    if (sw::Transform* rig = ball->LeftRightRig()) at = rig->position();
    h.Add(at.x);
    h.Add(at.y);
    h.Add(at.z);
  } else {
    h.Add(-1);
  }
  return h.Hash();
}

std::string HashText(uint64_t hash) {
  char text[20];
  // Sixteen lowercase digits with leading zeros, so 255 gives 00000000000000ff and all hashes have
  // the same length. The cast matches %llx, since uint64_t may be a different type of the same
  // width.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

void BeginGameReport() {
  // The sink is added on the first call and kept; later calls just set the count back to zero.
  // Errors logged before the first call are not counted.
  if (!gCounter) gCounter = static_cast<ErrorCounter*>(sw::Log::AddSink(std::make_unique<ErrorCounter>()));
  gCounter->errors = 0;
}

// True while a manager exists, its game has started and there is a current player; the checks run
// in that order, so a missing manager is not touched.
bool IsPlayingLevel() {
  PlayerManager* players = PlayerManager::Instance();
  return players && players->IsGameStarted() && players->CurrentPlayer();
}

GameReport CaptureGameReport() {
  // Each source is asked for first and skipped when absent, so this can be called in a scene
  // without managers: the fields concerned keep the defaults of GameReport.
  GameReport r;
  r.frames = static_cast<int>(sw::Time::frameCount());
  r.gameSeconds = sw::Time::time();
  r.seed = sw::Random::Get().Seed();
  if (sw::Scene* s = sw::SceneManager::GetActiveScene()) r.scene = s->name();
  if (GameManager* root = GameManager::Instance()) r.managers = static_cast<int>(root->Managers().size());
  if (PopUpManager* popups = PopUpManager::Instance())
    for (const auto& c : popups->RequestCounts()) r.popUps.push_back({c.popUp, c.source, c.count});
  r.errors = gCounter ? gCounter->errors : 0;
  if (PlayerManager* player = PlayerManager::Instance()) {
    r.coins = player->Wallet().Coins();
    r.level = player->Wallet().CurrentLvlNo();
    r.completedLevels = static_cast<int>(player->Wallet().CompletedLvls().size());
  }
  // Found by a search of the scene, so a run without an automatic player leaves hasAutoplay and
  // the won and lost counts at their defaults.
  if (AutoPlayer* autoPlayer = sw::FindObjectOfType<AutoPlayer>()) {
    r.levelsWon = autoPlayer->levelsWon();
    r.levelsLost = autoPlayer->levelsLost();
    r.hasAutoplay = true;
    r.autoplay = autoPlayer->Record();
  }
  r.screenWidth = sw::Screen::width();
  r.screenHeight = sw::Screen::height();
  return r;
}

// Meant to follow CaptureGameReport, which builds a fresh report: it picks up errors logged since
// then and the name of a signal that asked the run to quit. Without a counter the captured number
// stays.
void CompleteGameReport(GameReport& report) {
  if (gCounter) report.errors = gCounter->errors;
  if (int signal = sw::QuitSignals::Received()) report.signal = sw::QuitSignals::Name(signal);
}

std::string FormatGameReport(const GameReport& r) {
  std::ostringstream out;
  out << "report: frames=" << r.frames << " game_seconds=" << Seconds(r.gameSeconds) << " seed=" << r.seed
      << " scene=" << r.scene << " managers=" << r.managers << " popups=[";
  // Written as name(source)*count, with the source left out when empty and the count when it is 1:
  // "A(menu)*3 B".
  for (size_t i = 0; i < r.popUps.size(); ++i) {
    const GameReport::PopUps& p = r.popUps[i];
    out << (i ? " " : "") << p.popUp;
    if (!p.source.empty()) out << "(" << p.source << ")";
    if (p.count > 1) out << "*" << p.count;
  }
  out << "] coins=" << r.coins << " level=" << r.level << " completed=" << r.completedLevels;
  // A negative count means that no automatic player was there to keep score, so both numbers are
  // left out of the line.
  if (r.levelsWon >= 0) out << " won=" << r.levelsWon << " lost=" << r.levelsLost;
  if (!r.signal.empty()) out << " signal=" << r.signal;
  out << " errors=" << r.errors;
  if (!r.levelHashes.empty()) {
    out << " level_hashes=[";
    for (size_t i = 0; i < r.levelHashes.size(); ++i) {
      const LevelEndHash& l = r.levelHashes[i];
      // Frame, result and hash, as in 1200:won:00000000000000ff.
      out << (i ? " " : "") << l.frame << ":" << (l.won ? "won" : "lost") << ":" << HashText(l.hash);
    }
    out << "]";
  }
  return out.str();
}

namespace {

// Rounds to thousandths after widening to double. A plain conversion would carry the float's error
// into the JSON: 0.1f widens to 0.10000000149..., and comes out of here as 0.1.
double Rounded(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

nlohmann::json PlayedLevelJson(const PlayedLevel& l) {
  nlohmann::json j = {{"level", l.level},
                      {"result", l.finished ? (l.won ? "won" : "lost") : "unfinished"},
                      {"failSource", l.failSource},
                      {"crowd", l.crowd},
                      {"crowdAtFinale", l.crowdAtFinale},
                      {"losses", l.losses},
                      {"finale", l.finale},
                      {"coinsBefore", l.coinsBefore},
                      {"coinsAfter", l.coinsAfter},
                      {"pickups", l.pickups},
                      {"rewards", l.rewards},
                      {"purchases", l.purchases},
                      {"upgrades", l.upgrades},
                      {"playSeconds", Rounded(l.playSeconds)},
                      {"segments", l.segments}};
  // From here on a key appears only when it has something to say: negative times and counts mean
  // "did not apply". A bossHp of 0 is therefore written, while -1 leaves the key out.
  if (l.finaleSeconds >= 0.0f) j["finaleSeconds"] = Rounded(l.finaleSeconds);
  j["standSeconds"] = Rounded(l.standSeconds);
  if (l.walls >= 0) j["walls"] = l.walls;
  if (!l.boss.empty()) j["boss"] = l.boss;
  if (l.bossHp >= 0) j["bossHp"] = l.bossHp;
  if (l.bossFrozen) j["bossFrozen"] = true;
  if (l.mistakes > 0) j["mistakes"] = l.mistakes;
  j["startUnitsBoost"] = l.startUnitsBoost;
  j["incomeBoost"] = l.incomeBoost;
  return j;
}

// Wins against attempts of the levels numbered first..last (last < 0: no end).
nlohmann::json Bracket(const std::vector<PlayedLevel>& levels, int first, int last) {
  int attempts = 0, wins = 0;
  for (const PlayedLevel& l : levels) {
    // An unfinished level is neither a win nor an attempt. The test of last >= 0 guards the upper
    // limit, as with last = -1 the comparison alone would drop all positive level numbers. A level
    // played twice counts as two attempts.
    if (!l.finished || l.level < first || (last >= 0 && l.level > last)) continue;
    ++attempts;
    wins += l.won ? 1 : 0;
  }
  // winRate starts as null, which keeps "never tried" apart from a real rate of 0.
  nlohmann::json j = {{"attempts", attempts}, {"wins", wins}, {"winRate", nullptr}};
  // The 1000.0 keeps the division in floating point: 3 wins of 7 give 428.57, rounded to 429, so
  // 0.429.
  if (attempts > 0) j["winRate"] = std::round(1000.0 * wins / attempts) / 1000.0;
  return j;
}

// Three decimals of a millisecond, that is whole microseconds.
double RoundedMs(double ms) { return std::round(ms * 1000.0) / 1000.0; }

nlohmann::json StatJson(const sw::TimingStat& s) {
  return {{"median", RoundedMs(s.median)},
          {"p99", RoundedMs(s.p99)},
          {"worst", RoundedMs(s.worst)},
          {"mean", RoundedMs(s.mean)}};
}

nlohmann::json FrameTimesJson(const sw::FrameTimingsSummary& s) {
  return {{"frames", s.frames},
          {"fps", std::round(s.fps * 10.0) / 10.0},
          {"framesOver60Hz", s.over60},
          {"mainMs", StatJson(s.main)},
          {"gameMs", StatJson(s.game)},
          {"drawListMs", StatJson(s.drawList)},
          {"glMs", StatJson(s.gl)},
          {"swapMs", StatJson(s.swap)},
          {"intervalMs", StatJson(s.interval)}};
}

// Walks the played levels once, building their JSON and the totals together. upgradesBought is the
// exception: it comes from the record and is not summed from the levels.
nlohmann::json AutoplayJson(const AutoplayRecord& a) {
  nlohmann::json levels = nlohmann::json::array();
  int wins = 0, losses = 0, pickups = 0, rewards = 0, purchases = 0;
  double playSeconds = 0.0;
  for (const PlayedLevel& l : a.levels) {
    levels.push_back(PlayedLevelJson(l));
    pickups += l.pickups;
    rewards += l.rewards;
    purchases += l.purchases;
    // The place of this line matters: pickups, rewards and purchases above include an unfinished
    // level, while wins, losses and play time do not. That keeps playSeconds and `played` about
    // the same set of levels for the mean below.
    if (!l.finished) continue;
    (l.won ? wins : losses) += 1;
    playSeconds += l.playSeconds;
  }
  const int played = wins + losses;
  nlohmann::json totals = {{"played", played},
                           {"wins", wins},
                           {"losses", losses},
                           {"levels1to10", Bracket(a.levels, 1, 10)},
                           {"levels11to50", Bracket(a.levels, 11, 50)},
                           {"levels51up", Bracket(a.levels, 51, -1)},
                           {"meanPlaySeconds", played ? std::round(playSeconds / played * 1000.0) / 1000.0 : 0.0},
                           {"upgradesBought", a.upgradesBought},
                           {"pickups", pickups},
                           {"rewards", rewards},
                           {"purchases", purchases}};
  return {{"strategy", a.strategy},
          {"input", a.input},
          {"initialCoins", a.initialCoins},
          {"pointerPresses", a.pointerPresses},
          {"keyPresses", a.keyPresses},
          {"levels", levels},
          {"totals", totals}};
}

}  // namespace

bool IsWritableOutputPath(const std::string& path, std::string* why) {
  // lstat looks at the link itself where stat would follow it, so a symbolic link to a regular
  // file is still recognised as a link and refused.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return true;  // nothing there (or its folder is the problem, said later)
  if (S_ISREG(info.st_mode)) return true;
  const char* what = S_ISLNK(info.st_mode)                            ? "a symbolic link"
                     : S_ISDIR(info.st_mode)                          ? "a folder"
                     : S_ISFIFO(info.st_mode)                         ? "a named pipe"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                      : "not a regular file";
  // `why` may be null, and is left alone when the path is accepted. The text starts with "it is"
  // so that a caller can put the path and a colon before it.
  if (why) *why = std::string("it is ") + what + "; only a regular file is written";
  return false;
}

bool WriteGameReportFile(const std::string& path, const GameReport& report, std::string* error) {
  // Checked again at the end: something may have been put there during the run.
  std::string why;
  if (!IsWritableOutputPath(path, &why)) {
    if (error) *error = Shown(path) + ": " + why;
    return false;
  }
  // `error` goes on as given, so a failed write reports through the same pointer as the refusal
  // above.
  return sw::WriteFileAtomic(path, GameReportJson(report), error);
}

std::string GameReportJson(const GameReport& r) {
  nlohmann::json popUps = nlohmann::json::array();
  for (const GameReport::PopUps& p : r.popUps)
    popUps.push_back({{"popUp", p.popUp}, {"source", p.source}, {"count", p.count}});
  // levelsWon and levelsLost are written here even when negative, unlike in the text line. The
  // order of the keys in the code does not show: nlohmann::json sorts them by name.
  nlohmann::json j = {
      {"frames", r.frames},       {"gameSeconds", std::round(static_cast<double>(r.gameSeconds) * 1000.0) / 1000.0},
      {"seed", r.seed},           {"scene", r.scene},
      {"managers", r.managers},   {"popUps", popUps},
      {"errors", r.errors},       {"coins", r.coins},
      {"level", r.level},         {"completedLevels", r.completedLevels},
      {"levelsWon", r.levelsWon}, {"levelsLost", r.levelsLost}};
  if (!r.signal.empty()) j["signal"] = r.signal;
  j["screen"] = {{"width", r.screenWidth}, {"height", r.screenHeight}};
  if (r.hasAutoplay) {
    // AutoplayJson returns one object, which is taken apart here: the levels and totals move to
    // the top level, the rest goes under "autoplay". The keys are copied by name, so a key added
    // there appears in the report only once it is copied here too.
    nlohmann::json a = AutoplayJson(r.autoplay);
    j["autoplay"] = {{"strategy", a["strategy"]},
                     {"input", a["input"]},
                     {"initialCoins", a["initialCoins"]},
                     {"pointerPresses", a["pointerPresses"]},
                     {"keyPresses", a["keyPresses"]}};
    j["levels"] = a["levels"];
    j["totals"] = a["totals"];
  }
  if (r.hasWindowFrames)
    j["frameTimes"] = {{"inLevels", FrameTimesJson(r.inLevels)}, {"allFrames", FrameTimesJson(r.allFrames)}};
  if (!r.levelHashes.empty()) {
    nlohmann::json levels = nlohmann::json::array();
    // The hash goes out as text because many JSON readers keep numbers as doubles, which are exact
    // for whole numbers up to 2^53 and would round a 64-bit hash.
    for (const LevelEndHash& l : r.levelHashes)
      levels.push_back({{"frame", l.frame}, {"won", l.won}, {"hash", HashText(l.hash)}});
    j["levelHashes"] = levels;
  }
  return j.dump(2);
}

}  // namespace swarmway
