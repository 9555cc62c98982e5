// SortedList with the leaderboard's records keyed by score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/rewards/score_record.h"
#include "game/rewards/sorted_list.h"

namespace {

std::string Order(const SortedList<ScoreRecord, int>& list) {
  std::string out;
  for (const ScoreRecord& r : list.Collection) {
    if (!out.empty()) out += ' ';
    out += r.userName;
  }
  return out;
}

TEST(SortedListTest, AddKeepsAscendingOrderAndEqualToTheLastGoesLast) {
  SortedList<ScoreRecord, int> list;
  list.Add({30, "c"}, 30);   // empty: appended
  list.Add({50, "e"}, 50);   // above the last: appended
  list.Add({10, "a"}, 10);   // below the first: first
  list.Add({40, "d"}, 40);   // in between: where the search lands
  list.Add({50, "e2"}, 50);  // equal to the last: last
  list.Add({20, "b"}, 20);
  EXPECT_EQ(Order(list), "a b c d e e2");
  EXPECT_TRUE(list.Remove({40, "anything"}));
  EXPECT_EQ(Order(list), "a b c e e2");
  EXPECT_FALSE(list.Remove({41, "x"}));
  list.Clear();
  EXPECT_TRUE(list.Collection.empty());
}

TEST(SortedListTest, BinarySearchFindsByKeyOrWarnsWithTheKey) {
  SortedList<ScoreRecord, int> list;
  for (int score : {5, 15, 25, 35, 45}) list.Add({score, std::to_string(score)}, score);
  for (int score : {5, 25, 45}) {
    const ScoreRecord* found = list.BinarySearch(score);
    ASSERT_NE(found, nullptr) << score;
    EXPECT_EQ(found->userName, std::to_string(score));
  }
  sw::ScopedLogCapture log;
  EXPECT_EQ(list.BinarySearch(30), nullptr);
  EXPECT_TRUE(log.Contains("Can't find element for key: 30"));
}

}  // namespace
