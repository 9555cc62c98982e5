// A short account of a run: what the headless game prints at the end and
// what --report writes as JSON.
#pragma once

#include <string>
#include <vector>

namespace swarmway {

struct GameReport {
  int frames = 0;
  float gameSeconds = 0.0f;
  std::string scene;
  int managers = 0;
  std::vector<std::string> popUpRequests;  // "StartUIPopUp(login_game)"
  int errors = 0;
  int coins = -1;  // -1: no wallet in this run
  int level = -1;
  int levelsWon = -1;   // with --autoplay
  int levelsLost = -1;
};

/// Starts counting (log errors, popup requests) for the report.
void BeginGameReport();
/// Reads the state of the game now (call before shutdown).
GameReport CaptureGameReport();
std::string FormatGameReport(const GameReport& report);
std::string GameReportJson(const GameReport& report);

}  // namespace swarmway
