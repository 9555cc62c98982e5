// Ranks the player's total score among the leaderboard's fake players. The
// records are the shipped database; nothing is sent anywhere or saved.
#pragma once

#include "game/core/manager_singleton_base.h"
#include "game/rewards/leaderboard_database.h"
#include "game/rewards/score_record.h"

class GameLeaderboardManager : public ManagerSingletonBase<GameLeaderboardManager> {
 public:
  /// The fake players; null until Initialize, and when the asset is missing
  /// or malformed (the board then cannot be built).
  const LeaderboardDatabase* Data() const { return data_; }
  /// Replaces the records the board is built from (tools, tests); the
  /// database must outlive its use here.
  void SetData(const LeaderboardDatabase* data) { data_ = data; }
  const ReverseComparer& ScoreComparer() const { return scoreComparer_; }

  /// Base behaviour, then the database asset.
  void Initialize() override;

  /// The record shown at `position` (1-based), or null outside 1..count.
  const ScoreRecord* GetRecordAtPosition(int position) const;
  /// Where a player with `score` stands: one more than the number of records
  /// above it; on a tie, the place of the equal record the search meets first.
  int GetPositionForScore(int score) const;

 private:
  int GetIndexForScore(int score) const;

  const LeaderboardDatabase* data_ = nullptr;
  ReverseComparer scoreComparer_;
};
