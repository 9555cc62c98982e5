/*
 * Finds a score's place by binary search over the database's records, which must run from highest
 * score to lowest. Indices inside are 0-based, positions handed out are 1-based. Without a
 * database a record lookup gives null and every score stands at position 1.
 */
#include "game/rewards/game_leaderboard_manager.h"

#include <string>

#include "engine/core/log.h"
#include "game/util/utils_format.h"

void GameLeaderboardManager::Initialize() {
  ManagerSingletonBase::Initialize();
  data_ = LeaderboardDatabase::Instance();
  if (!data_)
    sw::Log::Error(SetColor("[LEADERBOARD] No leaderboard database at '" +
                                std::string(LeaderboardDatabase::kResourcePath) + "'; the board cannot be shown",
                            sw::Color::red()));
}

const ScoreRecord* GameLeaderboardManager::GetRecordAtPosition(int position) const {
  if (!data_ || position < 1 || position > static_cast<int>(data_->records.size())) return nullptr;
  return &data_->records[position - 1];
}

int GameLeaderboardManager::GetPositionForScore(int score) const { return GetIndexForScore(score) + 1; }

int GameLeaderboardManager::GetIndexForScore(int score) const {
  if (!data_) return 0;
  const ScoreRecord probe(score, std::string());
  const auto& records = data_->records;
  int lo = 0, hi = static_cast<int>(records.size()) - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int order = scoreComparer_.Compare(records[mid], probe);
    if (order == 0) return mid;
    if (order < 0) {
      lo = mid + 1;  // the record scores higher: the player is further down
    } else {
      hi = mid - 1;
    }
  }
  // With no equal record, lo is the number of records above the score. For 90, 70, 50 and a score
  // of 60 it ends at 2, so position 3.
  return lo;
}
