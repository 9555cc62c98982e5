// road_forecast: the road solver's answers for the levels of an unlock
// table, as JSON for tools/road_table/road_table.py. For every level it
// rolls the road a number of times as the game would and prints, per roll,
// the best crowd at the finale, the random choices' mean and spread, the
// boss the road gets and the chance random choices beat it.
//
//   road_forecast --assets DIR [--settings FILE] [--levels N] [--rolls R]
//
// --settings reads a table from FILE instead of the assets' own.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "game/content/game_content.h"
#include "game/content/road_forecast.h"
#include "game/crowd/player_content.h"
#include "game/road/road_generator_settings.h"

namespace {

int Usage() {
  std::cerr << "usage: road_forecast --assets DIR [--settings FILE] [--levels N] [--rolls R]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, settingsFile;
  int levels = 100, rolls = 8;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--assets")
      assets = value;
    else if (arg == "--settings")
      settingsFile = value;
    else if (arg == "--levels")
      levels = std::atoi(value.c_str());
    else if (arg == "--rolls")
      rolls = std::atoi(value.c_str());
    else
      return Usage();
  }
  if (assets.empty() || levels < 1 || rolls < 1) return Usage();
  sw::Engine::Get().Reset();
  sw::Resources::SetRoot(assets);
  content::RegisterGameContent();

  RoadGeneratorSettings settings;
  if (!settingsFile.empty()) {
    std::ifstream in(settingsFile);
    if (!in) {
      std::cerr << "road_forecast: cannot read " << settingsFile << "\n";
      return 1;
    }
    try {
      settings = nlohmann::json::parse(in).get<RoadGeneratorSettings>();
    } catch (const std::exception& e) {
      std::cerr << "road_forecast: " << settingsFile << ": " << e.what() << "\n";
      return 1;
    }
  } else if (const RoadGeneratorSettings* shipped = RoadGeneratorSettings::Instance()) {
    settings = *shipped;
  } else {
    std::cerr << "road_forecast: no road generator settings under " << assets << "\n";
    return 1;
  }

  nlohmann::json out = {{"crowdCap", content::RegisteredCrowdCap()}, {"levels", nlohmann::json::array()}};
  for (int level = 1; level <= levels; ++level) {
    nlohmann::json row = {{"level", level}, {"rolls", nlohmann::json::array()}};
    for (int roll = 0; roll < rolls; ++roll) {
      const content::LevelForecast f = content::ForecastLevel(
          settings, level, 0x5eedull * 1000003ull + static_cast<uint64_t>(level) * 131ull + roll);
      if (roll == 0) {
        row["boss"] = f.boss;
        row["budget"] = f.budget;
        row["poolSize"] = f.poolSize;
        row["startUnits"] = f.startUnits;
        row["bossStrength"] = f.bossStrength;
        row["finale"] = f.segments.empty() ? "" : f.segments.back();
      }
      row["rolls"].push_back({{"best", f.forecast.best},
                              {"randomMean", std::round(f.forecast.randomMean * 10.0) / 10.0},
                              {"randomSpread", std::round(f.forecast.randomSpread * 10.0) / 10.0},
                              {"bossHp", f.bossHp},
                              {"randomWins", std::round(f.forecast.RandomReaches(f.bossHp) * 1000.0) / 1000.0},
                              {"plan", f.plan}});
      sw::Engine::Get().Tick(1.0 / 60.0);  // the built roads go
    }
    out["levels"].push_back(row);
  }
  std::cout << out.dump(1) << "\n";
  return 0;
}
