#include "app/game_report.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/game_manager.h"
#include "app/auto_player.h"
#include "game/player/player_manager.h"
#include "game/ui/pop_up_manager.h"

namespace swarmway {

namespace {
class ErrorCounter : public sw::LogSink {
 public:
  void Write(const sw::LogEntry& entry) override { errors += entry.level == sw::LogLevel::Error ? 1 : 0; }
  int errors = 0;
};
ErrorCounter* gCounter = nullptr;
}  // namespace

void BeginGameReport() {
  if (!gCounter) gCounter = static_cast<ErrorCounter*>(sw::Log::AddSink(std::make_unique<ErrorCounter>()));
  gCounter->errors = 0;
}

GameReport CaptureGameReport() {
  GameReport r;
  r.frames = static_cast<int>(sw::Time::frameCount());
  r.gameSeconds = sw::Time::time();
  if (sw::Scene* s = sw::SceneManager::GetActiveScene()) r.scene = s->name();
  if (GameManager* root = GameManager::Instance()) r.managers = static_cast<int>(root->Managers().size());
  if (PopUpManager* popups = PopUpManager::Instance())
    for (const auto& q : popups->Requests()) r.popUpRequests.push_back(q.popUp + "(" + q.source + ")");
  r.errors = gCounter ? gCounter->errors : 0;
  if (PlayerManager* player = PlayerManager::Instance()) {
    r.coins = player->Wallet().Coins();
    r.level = player->Wallet().CurrentLvlNo();
  }
  if (AutoPlayer* autoPlayer = sw::FindObjectOfType<AutoPlayer>()) {
    r.levelsWon = autoPlayer->levelsWon();
    r.levelsLost = autoPlayer->levelsLost();
  }
  return r;
}

std::string FormatGameReport(const GameReport& r) {
  std::ostringstream out;
  out << "report: frames=" << r.frames << " game_seconds=" << r.gameSeconds << " scene=" << r.scene
      << " managers=" << r.managers << " popups=[";
  for (size_t i = 0; i < r.popUpRequests.size(); ++i) out << (i ? " " : "") << r.popUpRequests[i];
  out << "] coins=" << r.coins << " level=" << r.level;
  if (r.levelsWon >= 0) out << " won=" << r.levelsWon << " lost=" << r.levelsLost;
  out << " errors=" << r.errors;
  return out.str();
}

std::string GameReportJson(const GameReport& r) {
  nlohmann::json j = {{"frames", r.frames},  {"gameSeconds", r.gameSeconds}, {"scene", r.scene},
                      {"managers", r.managers}, {"popUpRequests", r.popUpRequests}, {"errors", r.errors}, {"coins", r.coins}, {"level", r.level},
                      {"levelsWon", r.levelsWon}, {"levelsLost", r.levelsLost}};
  return j.dump(2);
}

}  // namespace swarmway
