// One fake player of the leaderboard: a nickname and a score. Records
// equate and order by score alone; the name is only shown.
#pragma once

#include <string>

#include "engine/core/fields.h"

struct ScoreRecord {
  int score = 0;
  std::string userName;

  ScoreRecord() = default;
  ScoreRecord(int score_, std::string userName_) : score(score_), userName(std::move(userName_)) {}

  /// Ascending by score: negative, zero or positive.
  int CompareTo(const ScoreRecord& other) const { return score < other.score ? -1 : (score > other.score ? 1 : 0); }
  bool Equals(const ScoreRecord& other) const { return score == other.score; }
  /// Against a bare score, for lists keyed by score.
  int CompareTo(int otherScore) const { return score < otherScore ? -1 : (score > otherScore ? 1 : 0); }
  bool Equals(int otherScore) const { return score == otherScore; }
  bool operator==(const ScoreRecord& other) const { return Equals(other); }
};

SW_FIELDS(ScoreRecord, (score, sw::fields::Required), (userName, sw::fields::Required))

/// Compares two records by score in descending order: the ascending
/// comparison of the second record with the first.
struct ReverseComparer {
  int Compare(const ScoreRecord& x, const ScoreRecord& y) const { return y.CompareTo(x); }
  /// Strict-weak-ordering form for the standard algorithms (higher scores first).
  bool operator()(const ScoreRecord& x, const ScoreRecord& y) const { return Compare(x, y) < 0; }
};
