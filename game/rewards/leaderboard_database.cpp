/*
 * Validates the list of fake players and loads it: FindDamage stops at the first fault from the
 * top, and both loaders go through sw::Resources.
 */
#include "game/rewards/leaderboard_database.h"

#include <string>

#include "engine/core/resources.h"

std::string LeaderboardDatabase::FindDamage() const {
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].userName.find_first_not_of(" \t\r\n") == std::string::npos)
      return "records[" + std::to_string(i) + "].userName is blank";
    // Equal scores pass: 900, 900, 850 is in order, while 900, 850, 860 fails at index 2.
    if (i > 0 && records[i].score > records[i - 1].score)
      return "records are not sorted by descending score: records[" + std::to_string(i) + "] (" +
             std::to_string(records[i].score) + ") is above records[" + std::to_string(i - 1) + "] (" +
             std::to_string(records[i - 1].score) + ")";
  }
  return {};
}

const LeaderboardDatabase* LeaderboardDatabase::Instance() { return Load(kResourcePath); }

const LeaderboardDatabase* LeaderboardDatabase::Load(std::string_view resourcePath) {
  return sw::Resources::Load<LeaderboardDatabase>(resourcePath);
}
