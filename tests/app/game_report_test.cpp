/*
 * Builds GameReport values by hand and checks the two ways they are rendered: one text line from
 * FormatGameReport and a JSON text from GameReportJson, which is parsed again before it is looked
 * at. ThirtyLevels supplies a finished run to most tests, which then change the fields they are
 * about, and Played supplies the level records of an automatic run. The line is compared as a
 * whole once and afterwards only by the parts a test needs. No state is shared, so the tests can
 * run in any order.
 */
#include "app/game_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace swarmway {
namespace {

GameReport ThirtyLevels() {
  GameReport r;
  r.frames = 54000;
  // Just short of 900 on purpose: the line must show 900.00 and the JSON exactly 900.0, so both
  // have to round.
  r.gameSeconds = 899.9999f;
  // The largest 64-bit value, 2^64 - 1. A seed that passed through a signed integer or a double on
  // its way out would come back changed.
  r.seed = 18446744073709551615ull;
  r.scene = "Game";
  r.managers = 12;
  // An empty source drops the brackets and a count of 1 drops the "*1". The two StartUIPopUp
  // entries stay apart because their sources differ, and the order is kept.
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
  // Cutting off digits instead of rounding would show 14.99 and 49.94 for the first and third
  // case.
  const Case cases[] = {{14.9999f, "15.00"}, {0.0f, "0.00"}, {49.9494f, "49.95"}, {0.004f, "0.00"}, {1.5f, "1.50"}};
  for (const Case& c : cases) {
    GameReport r;
    r.gameSeconds = c.seconds;
    // The space after the value makes the match end there, so 1.50 would not pass for 1.500.
    EXPECT_NE(FormatGameReport(r).find(std::string("game_seconds=") + c.shown + " "), std::string::npos)
        << c.seconds << ": " << FormatGameReport(r);
  }
}

TEST(GameReportTest, OnlyAnAutomaticRunShowsItsLevelsAndOnlyASignalShowsItself) {
  GameReport plain;
  std::string line = FormatGameReport(plain);
  EXPECT_EQ(line.find("won="), std::string::npos);
  EXPECT_EQ(line.find("signal="), std::string::npos);
  // Unset counts show as -1, and errors following completed directly proves that neither the won
  // and lost counts nor a signal stands between them.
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

// Gives a finished attempt; a test that needs an unfinished level clears the flag itself.
PlayedLevel Played(int level, bool won, float seconds) {
  PlayedLevel l;
  l.level = level;
  l.won = won;
  l.finished = true;
  l.playSeconds = seconds;
  return l;
}

TEST(GameReportTest, AutomaticLevelsAreTotalledByTheLevelNumberBracketOfEachAttempt) {
  GameReport r = ThirtyLevels();
  r.hasAutoplay = true;
  r.autoplay.strategy = "greedy";
  r.autoplay.input = "keys";
  r.autoplay.upgradesBought = 2;
  // The levels sit on the bracket edges. Levels 9, 10 and 10 give 3 attempts with 2 wins, or 0.667
  // to three places; 11 and 50 give 1 win of 2; 51 stands alone. The mean time is 210 / 6 = 35
  // seconds, without the 3 seconds of the unfinished level.
  r.autoplay.levels = {Played(9, true, 30.0f),   Played(10, false, 20.0f), Played(10, true, 40.0f),
                       Played(11, false, 50.0f), Played(50, true, 60.0f),  Played(51, true, 10.0f)};
  r.autoplay.levels[3].pickups = 7;
  r.autoplay.levels[3].rewards = 5;
  r.autoplay.levels[3].purchases = 40;
  PlayedLevel cut = Played(52, false, 3.0f);  // the run ended during it
  cut.finished = false;
  cut.pickups = 2;
  // The vector takes a copy, so the record's fields have to be set before this. Its 2 pickups join
  // the 7 above to make 9.
  r.autoplay.levels.push_back(cut);

  const nlohmann::json j = nlohmann::json::parse(GameReportJson(r));
  ASSERT_EQ(j["levels"].size(), 7u);
  EXPECT_EQ(j["levels"][1]["result"], "lost");
  EXPECT_EQ(j["levels"][6]["result"], "unfinished");
  const nlohmann::json& t = j["totals"];
  EXPECT_EQ(t["played"], 6) << "an unfinished level is no attempt";
  EXPECT_EQ(t["wins"], 4);
  EXPECT_EQ(t["losses"], 2);
  EXPECT_EQ(t["levels1to10"], (nlohmann::json{{"attempts", 3}, {"wins", 2}, {"winRate", 0.667}}));
  EXPECT_EQ(t["levels11to50"], (nlohmann::json{{"attempts", 2}, {"wins", 1}, {"winRate", 0.5}}));
  EXPECT_EQ(t["levels51up"]["attempts"], 1);
  EXPECT_DOUBLE_EQ(t["meanPlaySeconds"].get<double>(), 35.0);
  // Its coins still count: the books hold every change of the wallet.
  EXPECT_EQ(t["pickups"], 9);
  EXPECT_EQ(t["rewards"], 5);
  EXPECT_EQ(t["purchases"], 40);
  EXPECT_EQ(t["upgradesBought"], 2);
  EXPECT_EQ(j["autoplay"]["input"], "keys");
}

TEST(GameReportTest, AFinaleShowsOnlyItsOwnResultAndARunWithoutLevelsHasNoRates) {
  GameReport r;
  r.hasAutoplay = true;
  PlayedLevel walls = Played(1, true, 30.0f);
  walls.finale = "walls";
  walls.walls = 7;
  PlayedLevel boss = Played(2, false, 30.0f);
  boss.finale = "boss";
  boss.boss = "lost";
  boss.failSource = "boss";
  r.autoplay.levels = {walls, boss};
  nlohmann::json j = nlohmann::json::parse(GameReportJson(r));
  EXPECT_EQ(j["levels"][0]["walls"], 7);
  EXPECT_FALSE(j["levels"][0].contains("boss"));
  EXPECT_EQ(j["levels"][1]["boss"], "lost");
  EXPECT_FALSE(j["levels"][1].contains("walls"));
  EXPECT_EQ(j["levels"][1]["failSource"], "boss");

  // The autoplay flag stays set, so the totals are still written. With no attempts a win rate
  // would be 0 / 0 and is null, while the mean time is plain 0.
  r.autoplay.levels.clear();
  j = nlohmann::json::parse(GameReportJson(r));
  EXPECT_TRUE(j["totals"]["levels1to10"]["winRate"].is_null());
  EXPECT_EQ(j["totals"]["meanPlaySeconds"], 0.0);
  EXPECT_FALSE(nlohmann::json::parse(GameReportJson(ThirtyLevels())).contains("levels"))
      << "only an automatic run has level records";
}

}  // namespace
}  // namespace swarmway
