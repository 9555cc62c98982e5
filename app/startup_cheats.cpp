#include "app/startup_cheats.h"

#include <charconv>
#include <functional>
#include <map>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/player/player_manager.h"

namespace swarmway {

namespace {

struct Cheat {
  bool needsNumber;
  std::function<void(int)> run;
};

const std::map<std::string, Cheat>& Cheats() {
  static const std::map<std::string, Cheat> cheats = {
      {"AddCoinsCheat", {true, [](int v) {
                           if (PlayerManager* p = PlayerManager::Instance()) p->Wallet().AddCoins(v);
                         }}},
      {"SetLevelCheat", {true, [](int v) {
                           if (PlayerManager* p = PlayerManager::Instance()) p->Wallet().SetCurrentLvlNo(v);
                         }}},
  };
  return cheats;
}

bool ParseNumber(const std::string& text, int& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string ValidateCheats(const CheatList& cheats) {
  for (const auto& [name, value] : cheats) {
    auto it = Cheats().find(name);
    if (it == Cheats().end()) {
      std::string known;
      for (auto& [n, c] : Cheats()) known += (known.empty() ? "" : ", ") + n;
      return "swarmway: unknown cheat '" + Shown(name) + "' (known: " + known + ")";
    }
    int n = 0;
    if (it->second.needsNumber && !ParseNumber(value, n))
      return "swarmway: cheat " + name + " needs a whole number, got '" + Shown(value) + "'";
  }
  return "";
}

void ScheduleStartupCheats(const CheatList& cheats) {
  if (cheats.empty()) return;
  static sw::ScopedConnection connection;
  static CheatList pending;
  pending = cheats;
  GameManager* root = GameManager::Instance();
  if (!root) return;
  connection = root->OnSceneLabelChanged.Subscribe([](SceneLabel label) {
    // Started in the game scene, the first notice comes before the saved
    // progress is loaded; wait for the one after the switch.
    PlayerManager* player = PlayerManager::Instance();
    if (label != GAME || pending.empty() || !player || !player->IsLoaded()) return;
    for (const auto& [name, value] : pending) {
      int n = 0;
      ParseNumber(value, n);
      Cheats().at(name).run(n);
      sw::Log::Info("[CHEAT] " + name + (value.empty() ? "" : "=" + value));
    }
    pending.clear();
    connection.Disconnect();
  });
}

}  // namespace swarmway
