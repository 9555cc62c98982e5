// The leaderboard's fake players, shipped as the asset
// "Leaderboard/LeaderboardDatabase" (assets/Leaderboard/LeaderboardDatabase.json,
// written by tools/leaderboard_gen). Position N on the board (1-based) is
// records[N - 1]; the list is sorted by score from highest to lowest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "game/rewards/score_record.h"

struct LeaderboardDatabase {
  static constexpr std::string_view kResourcePath = "Leaderboard/LeaderboardDatabase";

  /// Resource path of the nickname list the records' names were drawn from
  /// (tool input kept beside the records; the game does not read it).
  std::string nicknamesCSV;
  std::vector<ScoreRecord> records;

  /// What makes the list unusable for ranking, or empty when it is fine: a
  /// score above the one before it (the ranking search needs the order) or
  /// a blank name.
  std::string FindDamage() const;

  /// The shipped asset, read once and cached for the run; null (after one
  /// red error line naming the file and the problem) when it is missing or
  /// malformed.
  static const LeaderboardDatabase* Instance();
  /// The asset at `resourcePath`, cached like Instance().
  static const LeaderboardDatabase* Load(std::string_view resourcePath);
};

SW_FIELDS(LeaderboardDatabase, nicknamesCSV, (records, sw::fields::Required))
