#include "app/game_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace swarmway {
namespace {

GameReport ThirtyLevels() {
  GameReport r;
  r.frames = 54000;
  r.gameSeconds = 899.9999f;
  r.seed = 18446744073709551615ull;
  r.scene = "Game";
  r.managers = 12;
  r.popUps = {{"StartUIPopUp", "login_game", 1}, {"WinUIPopUp", "", 30}, {"StartUIPopUp", "next_level", 29}};
  r.coins = 120;
  r.level = 30;
  r.completedLevels = 30;
  r.levelsWon = 30;
  r.levelsLost = 0;
  return r;
}

TEST(GameReportTest, TheLineSummarisesPopupsByKindAndRoundsTheTime) {
  EXPECT_EQ(FormatGameReport(ThirtyLevels()),
            "report: frames=54000 game_seconds=900.00 seed=18446744073709551615 scene=Game managers=12 "
            "popups=[StartUIPopUp(login_game) WinUIPopUp*30 StartUIPopUp(next_level)*29] coins=120 level=30 "
            "completed=30 won=30 lost=0 errors=0");
}

TEST(GameReportTest, GameSecondsAreShownToTheHundredth) {
  struct Case {
    float seconds;
    const char* shown;
  };
  const Case cases[] = {{14.9999f, "15.00"}, {0.0f, "0.00"}, {49.9494f, "49.95"}, {0.004f, "0.00"}, {1.5f, "1.50"}};
  for (const Case& c : cases) {
    GameReport r;
    r.gameSeconds = c.seconds;
    EXPECT_NE(FormatGameReport(r).find(std::string("game_seconds=") + c.shown + " "), std::string::npos)
        << c.seconds << ": " << FormatGameReport(r);
  }
}

TEST(GameReportTest, OnlyAnAutomaticRunShowsItsLevelsAndOnlyASignalShowsItself) {
  GameReport plain;
  std::string line = FormatGameReport(plain);
  EXPECT_EQ(line.find("won="), std::string::npos);
  EXPECT_EQ(line.find("signal="), std::string::npos);
  EXPECT_NE(line.find("popups=[] coins=-1 level=-1 completed=-1 errors=0"), std::string::npos) << line;

  GameReport stopped = ThirtyLevels();
  stopped.signal = "SIGTERM";
  stopped.errors = 2;
  line = FormatGameReport(stopped);
  EXPECT_NE(line.find("won=30 lost=0 signal=SIGTERM errors=2"), std::string::npos) << line;
}

TEST(GameReportTest, TheJsonCarriesTheSameFacts) {
  GameReport r = ThirtyLevels();
  nlohmann::json j = nlohmann::json::parse(GameReportJson(r));
  EXPECT_EQ(j["seed"].get<uint64_t>(), r.seed);
  EXPECT_DOUBLE_EQ(j["gameSeconds"].get<double>(), 900.0);
  ASSERT_EQ(j["popUps"].size(), 3u);
  EXPECT_EQ(j["popUps"][1], (nlohmann::json{{"popUp", "WinUIPopUp"}, {"source", ""}, {"count", 30}}));
  EXPECT_EQ(j["completedLevels"], 30);
  EXPECT_FALSE(j.contains("signal"));
  r.signal = "SIGHUP";
  EXPECT_EQ(nlohmann::json::parse(GameReportJson(r))["signal"], "SIGHUP");
}

}  // namespace
}  // namespace swarmway
