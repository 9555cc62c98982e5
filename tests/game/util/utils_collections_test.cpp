/*
 * Checks the collection helpers on vectors, lists, arrays and maps, holding plain values, raw
 * pointers and owning pointers. Small helper types make results visible: names tell apart records
 * with equal IDs, tags tell apart equal scores, and a shared list records the order of clean-up
 * calls. Random helpers are compared with a second generator of the same seed, which fixes both
 * their results and the number of draws they take. Many cases cover empty input, missing elements
 * and indexes outside the range.
 */
#include "game/util/utils_collections.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/util/iid_equatable.h"

namespace {

// The ID lookups go through ID(), while the name is there to tell records with the same ID apart.
struct Record : IIDEquatable {
  Record(int id_ = 0, std::string name_ = {}) : id(id_), name(std::move(name_)) {}
  int ID() const override { return id; }
  int id;
  std::string name;
};

std::vector<std::string> Names(const std::vector<Record>& records) {
  std::vector<std::string> names;
  for (const Record& r : records) names.push_back(r.name);
  return names;
}

// --- safe access ---------------------------------------------------------------

TEST(SafeAccess, OutOfRangeGivesTheDefault) {
  std::vector<int> values = {4, 5, 6};
  // Each pair is an index and the expected value; 0 is the default of int, so both -1 and 3 fall
  // outside the three elements.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 4}, {2, 6}, {3, 0}, {100, 0}};
  for (auto [index, expected] : cases) EXPECT_EQ(GetElementAtIndexSafe(values, index), expected) << index;
  std::array<std::string, 1> names = {"a"};
  EXPECT_EQ(GetElementAtIndexSafe(names, 1), "");
  EXPECT_EQ(GetElementAtIndexSafe(names, 0), "a");
  std::vector<Record*> pointers = {nullptr};
  EXPECT_EQ(GetElementAtIndexSafe(pointers, -1), nullptr);
}

TEST(SafeAccess, IsNullOrEmpty) {
  std::vector<int> empty;
  std::vector<int> one = {1};
  std::list<int> list = {1, 2};
  EXPECT_TRUE(IsNullOrEmpty(empty));
  EXPECT_FALSE(IsNullOrEmpty(one));
  EXPECT_FALSE(IsNullOrEmpty(list));
  // The pointer form treats a null pointer like an empty container, so the caller need not test it
  // first.
  EXPECT_TRUE(IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_TRUE(IsNullOrEmpty(&empty));
  EXPECT_FALSE(IsNullOrEmpty(&one));
}

TEST(SafeAccess, PopElementTakesTheFirst) {
  std::vector<int> pool = {7, 8, 9};
  EXPECT_EQ(PopElement(pool), 7);
  EXPECT_EQ(pool, (std::vector<int>{8, 9}));
  std::vector<std::unique_ptr<int>> owned;
  // A unique_ptr cannot be copied, so PopElement has to move the element out before erasing it. On
  // an empty list it returns the default value, here a null pointer.
  owned.push_back(std::make_unique<int>(3));
  EXPECT_EQ(*PopElement(owned), 3);
  EXPECT_TRUE(owned.empty());
  EXPECT_EQ(PopElement(owned), nullptr);
}

TEST(SafeAccess, SubArrayCopiesTheExistingPart) {
  std::vector<int> data = {0, 1, 2, 3, 4};
  struct Case {
    int index, length;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {1, 3, {1, 2, 3}}, {0, 5, {0, 1, 2, 3, 4}}, {4, 1, {4}}, {2, 0, {}},
      {3, 10, {3, 4}},   {-2, 4, {0, 1}},         {7, 2, {}},  {1, -1, {}},
  };
  // The requested span is cut to the part that exists: index -2 with length 4 covers positions -2
  // to 1, of which 0 and 1 exist. A length of zero or less gives an empty result.
  for (const Case& c : cases) EXPECT_EQ(SubArray(data, c.index, c.length), c.expected) << c.index << "," << c.length;
}

// --- random choice -----------------------------------------------------------------

class RandomChoice : public ::testing::Test {
 protected:
  // Two sources are seeded because the helpers differ: GetRandomElement draws from the GUID
  // source, Shuffle from the shared generator.
  void SetUp() override {
    sw::Random::Get().SetSeed(1234);
    sw::GuidSource::Get().SetSeed(1234);
  }
};

TEST_F(RandomChoice, GetRandomElementRepeatsForASeedAndLeavesTheGeneratorAlone) {
  std::vector<int> values = {10, 20, 30, 40, 50, 60, 70};
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(GetRandomElement(values));
  // A new generator with the same seed gives its first number here, so equality proves that the 50
  // picks took nothing from the shared one.
  EXPECT_EQ(sw::Random::Get().NextU32(), sw::Random(1234).NextU32());  // no draw from the shared generator

  sw::GuidSource::Get().SetSeed(1234);
  std::vector<int> second;
  for (int i = 0; i < 50; ++i) second.push_back(GetRandomElement(values));
  EXPECT_EQ(first, second);

  // Every element is reachable.
  for (int v : values) EXPECT_NE(std::ranges::find(first, v), first.end()) << v;
}

TEST_F(RandomChoice, GetRandomElementUsesOneGuidDrawPerCall) {
  sw::GuidSource reference;
  reference.SetSeed(1234);
  std::list<std::string> names = {"a", "b", "c"};
  for (int i = 0; i < 20; ++i) {
    int64_t h = reference.NewGuidHash();
    // The sign is dropped before the remainder, so the index stays from 0 to 2: a hash of -7
    // becomes 7, and 7 % 3 picks index 1, "b".
    int64_t index = (h < 0 ? -h : h) % 3;
    EXPECT_EQ(GetRandomElement(names), *std::next(names.begin(), index));
  }
  std::vector<int> empty;
  EXPECT_EQ(GetRandomElement(empty), 0);
  EXPECT_EQ(sw::GuidSource::Get().NewGuidHash(), reference.NewGuidHash());  // the empty pick drew nothing
}

TEST_F(RandomChoice, GetRandomElementsGivesDistinctElements) {
  std::vector<int> values = {1, 2, 3, 4, 5};
  // Each pair is a roll and the expected count: a negative roll gives nothing, and 9 rolls over
  // five elements stop at 5.
  const std::pair<int, size_t> cases[] = {{0, 0}, {-3, 0}, {2, 2}, {5, 5}, {9, 5}};
  for (auto [roll, expectedCount] : cases) {
    std::vector<int> picked = GetRandomElements(values, roll);
    ASSERT_EQ(picked.size(), expectedCount) << roll;
    std::vector<int> sorted = picked;
    // Sorting puts equal values side by side, which is where adjacent_find looks for them.
    std::ranges::sort(sorted);
    EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << "duplicate for roll " << roll;
  }
  std::vector<int> all = GetRandomElements(values, 9);
  std::ranges::sort(all);
  EXPECT_EQ(all, values);  // more rolls than elements: each element once
  EXPECT_TRUE(GetRandomElements(std::vector<int>{}, 3).empty());
}

TEST_F(RandomChoice, ShuffleOfEmptyAndSingleLists) {
  std::vector<int> empty;
  EXPECT_TRUE(Shuffle(empty).empty());
  std::vector<std::string> single = {"only"};
  std::vector<std::string> copy = Shuffle(single);
  EXPECT_EQ(copy, single);
  copy[0] = "changed";
  EXPECT_EQ(single[0], "only");  // a copy, not the input
}

TEST_F(RandomChoice, ShuffleFollowsTheSeededSwapSequence) {
  std::vector<int> input = {0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<int> shuffled = Shuffle(input);
  EXPECT_EQ(input, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  // Each position from the last down swaps with any position of the list.
  sw::Random reference(1234);
  std::vector<int> expected = input;
  // Range leaves out its maximum, so Range(0, 8) gives 0 to 7. The loop includes position 0, which
  // makes eight draws for eight elements; stopping at 1 would leave the generators one draw apart.
  for (int i = 7; i >= 0; --i) std::swap(expected[i], expected[reference.Range(0, 8)]);
  EXPECT_EQ(shuffled, expected);
  EXPECT_EQ(sw::Random::Get().NextU32(), reference.NextU32());  // exactly one draw per element

  // Sorting the result back to the input shows that no element was lost or repeated.
  std::vector<int> sorted = shuffled;
  std::ranges::sort(sorted);
  EXPECT_EQ(sorted, input);
}

// --- ordered insert, copies, value IndexOf --------------------------------------------

TEST(AddAscending, KeepsTheListSorted) {
  struct Case {
    int item;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, {0, 1, 3, 5}}, {1, {1, 1, 3, 5}}, {2, {1, 2, 3, 5}}, {3, {1, 3, 3, 5}},
      {4, {1, 3, 4, 5}}, {5, {1, 3, 5, 5}}, {6, {1, 3, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<int> list = {1, 3, 5};
    AddAscending(list, c.item);
    EXPECT_EQ(list, c.expected) << c.item;
  }
  std::vector<int> empty;
  AddAscending(empty, 9);
  EXPECT_EQ(empty, std::vector<int>{9});
}

// All comparisons use the score alone, so two items can be equal while their tags still show where
// each one ended up.
struct Scored {
  int score;
  char tag;
  bool operator<(const Scored& o) const { return score < o.score; }
  bool operator>(const Scored& o) const { return score > o.score; }
  bool operator<=(const Scored& o) const { return score <= o.score; }
  bool operator>=(const Scored& o) const { return score >= o.score; }
  bool operator==(const Scored& o) const { return score == o.score; }
};

TEST(AddAscending, AnItemEqualToTheLastGoesToTheEnd) {
  std::vector<Scored> list = {{1, 'a'}, {5, 'b'}};
  AddAscending(list, Scored{5, 'c'});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].tag, 'b');
  EXPECT_EQ(list[2].tag, 'c');

  // In the middle an equal item lands where the halving finds its equal.
  std::vector<Scored> middle = {{1, 'a'}, {3, 'b'}, {5, 'c'}};
  // The list has 3 at its middle, index 1; the new 3 goes in at that index and pushes the old one
  // to index 2. Items with equal scores therefore do not keep their order of arrival.
  AddAscending(middle, Scored{3, 'x'});
  EXPECT_EQ(middle[1].tag, 'x');
  EXPECT_EQ(middle[2].tag, 'b');
}

struct Sheep : IObjectCloneable<Sheep> {
  std::shared_ptr<int> wool = std::make_shared<int>(0);
  // Copying the struct would share the wool pointer, so Clone allocates a new int with the same
  // value.
  Sheep Clone() const override {
    Sheep copy;
    copy.wool = std::make_shared<int>(*wool);
    return copy;
  }
};

TEST(Clone, DeepCopiesEveryElementInOrder) {
  std::vector<Sheep> flock(3);
  for (int i = 0; i < 3; ++i) *flock[i].wool = i + 1;
  std::vector<Sheep> copy = Clone(flock);
  ASSERT_EQ(copy.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(*copy[i].wool, i + 1);
    // This compares the pointers, not the numbers: equal values with different addresses mean a
    // deep copy.
    EXPECT_NE(copy[i].wool, flock[i].wool);
  }
  EXPECT_TRUE(Clone(std::vector<Sheep>{}).empty());
}

TEST(IndexOf, ByValue) {
  std::vector<int> numbers = {4, 8, 8, 15};
  // The value 8 stands at 1 and 2, and the first position is returned; a missing value gives -1.
  EXPECT_EQ(IndexOf(numbers, 8), 1);
  EXPECT_EQ(IndexOf(numbers, 16), -1);
  std::array<std::string, 3> words = {"PL", "EN", "DE"};
  EXPECT_EQ(IndexOf(words, "DE"), 2);
  EXPECT_EQ(IndexOf(words, std::string("FR")), -1);
  EXPECT_EQ(IndexOf(std::vector<int>{}, 1), -1);
}

// --- lookup by ID ---------------------------------------------------------------------

class ByID : public ::testing::Test {
 protected:
  // ID 10 appears at positions 0, 2 and 4, so the tests can tell a helper that stops at the first
  // match from one that takes them all.
  std::vector<Record> records = {{10, "a"}, {20, "b"}, {10, "c"}, {30, "d"}, {10, "e"}};
};

TEST_F(ByID, GetAndContains) {
  Record* found = GetElementByID(records, 10);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "a");
  EXPECT_EQ(found, &records[0]);  // the element itself, not a copy
  EXPECT_EQ(GetElementByID(records, 99), nullptr);
  EXPECT_TRUE(ContainsElementByID(records, 30));
  EXPECT_FALSE(ContainsElementByID(records, 31));
  const std::vector<Record> none;
  EXPECT_EQ(GetElementByID(none, 10), nullptr);
  EXPECT_FALSE(ContainsElementByID(none, 10));
}

TEST_F(ByID, IndexOfAndIds) {
  // For records the number is compared with the ID, not with the element itself as in the test by
  // value above.
  EXPECT_EQ(IndexOf(records, 20), 1);
  EXPECT_EQ(IndexOf(records, 10), 0);
  EXPECT_EQ(IndexOf(records, 40), -1);
  std::array<Record, 2> fixed = {Record{5}, Record{6}};
  EXPECT_EQ(IndexOf(fixed, 6), 1);
  EXPECT_EQ(ToIdsList(records), (std::vector<int>{10, 20, 10, 30, 10}));
}

TEST_F(ByID, RemoveFirstOrEveryMatch) {
  std::vector<Record> first = records;
  // Only "a" goes, although "c" and "e" have the same ID. An ID that is not present leaves the
  // list as it was.
  RemoveElementByID(first, 10);
  EXPECT_EQ(Names(first), (std::vector<std::string>{"b", "c", "d", "e"}));
  RemoveElementByID(first, 99);
  EXPECT_EQ(first.size(), 4u);

  std::vector<Record> every = records;
  RemoveElementsByID(every, 10);
  EXPECT_EQ(Names(every), (std::vector<std::string>{"b", "d"}));

  std::vector<Record> empty;
  RemoveElementsByID(empty, 10);
  RemoveElementByID(empty, 10);
  EXPECT_TRUE(empty.empty());
}

TEST_F(ByID, HandlesAreLookedThroughAndNullsSkipped) {
  std::vector<Record*> pointers = {nullptr, &records[1], &records[3], nullptr};
  EXPECT_EQ(GetElementByID(pointers, 30), &records[3]);
  // Null entries are skipped in the comparison but still count as positions, so the record with ID
  // 30 is at index 2. ToIdsList leaves them out, so its result can be shorter than the list.
  EXPECT_EQ(IndexOf(pointers, 30), 2);
  EXPECT_EQ(ToIdsList(pointers), (std::vector<int>{20, 30}));
  // Only the pointer is taken out of the list. The two null entries stay, which is why three of
  // the four remain.
  RemoveElementsByID(pointers, 20);
  EXPECT_EQ(pointers.size(), 3u);

  std::vector<std::unique_ptr<Record>> owned;
  owned.push_back(std::make_unique<Record>(1, "x"));
  owned.push_back(std::make_unique<Record>(2, "y"));
  ASSERT_NE(GetElementByID(owned, 2), nullptr);
  EXPECT_EQ(GetElementByID(owned, 2)->name, "y");
}

TEST(BinarySearchByID, FindsInASortedListElseLogs) {
  std::vector<Record> sorted;
  // The search needs ascending IDs. This list holds negative numbers, zero and gaps, and every
  // element is looked up so that both ends are reached.
  for (int id : {-50, -3, 0, 7, 12, 40, 41, 99}) sorted.emplace_back(id, std::to_string(id));
  for (const Record& r : sorted) {
    Record* found = BinarySearchByID(sorted, r.id);
    ASSERT_NE(found, nullptr) << r.id;
    EXPECT_EQ(found->id, r.id);
  }
  sw::ScopedLogCapture log;
  for (int missing : {-51, 1, 13, 100}) EXPECT_EQ(BinarySearchByID(sorted, missing), nullptr) << missing;
  EXPECT_TRUE(log.Contains("Can't find element for id: 13"));
  std::vector<Record> empty;
  EXPECT_EQ(BinarySearchByID(empty, 1), nullptr);
  // Four missing IDs and the search in the empty list log one line each, while the successful
  // searches ran before the capture began.
  EXPECT_EQ(log.sink().entries.size(), 5u);
}

// --- bulk clean-up ----------------------------------------------------------------------

struct Tracked : ICleanable, IDestroyable {
  Tracked(int id_, std::vector<int>* order_) : id(id_), order(order_) {}
  // Cleaning records the ID and destroying records its negative, so the list shows both which call
  // was made and in what order. The list belongs to the test and must outlive the items.
  void CleanData() override { order->push_back(id); }
  void Destroy() override { order->push_back(-id); }
  int id;
  std::vector<int>* order;
};

TEST(CleanUp, CleanRunsFromTheLastToTheFirst) {
  std::vector<int> order;
  std::vector<Tracked> items = {{1, &order}, {2, &order}, {3, &order}};
  Clean(items);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(items.size(), 3u);

  order.clear();
  // The null in the middle is skipped, so the order is 3, then 1. The container is emptied, but
  // the items it pointed to remain in their own vector.
  std::vector<Tracked*> pointers = {&items[0], nullptr, &items[2]};
  ClearClean(pointers);
  EXPECT_EQ(order, (std::vector<int>{3, 1}));
  EXPECT_TRUE(pointers.empty());
}

TEST(CleanUp, ClearCleanOfAMapCleansEveryValue) {
  std::vector<int> order;
  std::map<std::string, Tracked> byName;
  byName.emplace("a", Tracked{1, &order});
  byName.emplace("b", Tracked{2, &order});
  ClearClean(byName);
  // Sorted first because the test fixes which values are cleaned, not the order in which the map
  // is walked.
  std::ranges::sort(order);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(byName.empty());
}

TEST(CleanUp, ClearDestroyRunsFromTheLastThenEmpties) {
  std::vector<int> order;
  std::vector<Tracked> items = {{1, &order}, {2, &order}, {3, &order}};
  ClearDestroy(items);
  // The negative numbers show that Destroy was called and CleanData was not, starting from the
  // last item.
  EXPECT_EQ(order, (std::vector<int>{-3, -2, -1}));
  EXPECT_TRUE(items.empty());
}

}  // namespace
