/*
 * Checks the uniform grid against a plain test of box against box, on random boxes from fixed
 * seeds so that a failure repeats. Build() comes first and takes the boxes, a flag for each saying
 * whether it takes part, and a cell size; ForEachPair() and Query() then work on what was built,
 * the former being handed the same box array again. Pairs must match exactly, while a query is
 * only held to missing nothing.
 */
#include "engine/physics/broad_phase.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/math/random.h"

namespace sw::physics_detail {
namespace {

// The flags in `in` run parallel to the boxes, 0 leaving a box out. The smaller index comes first,
// the order the grid must also report.
std::set<std::pair<uint32_t, uint32_t>> BruteForce(const std::vector<Aabb2>& boxes, const std::vector<uint8_t>& in) {
  std::set<std::pair<uint32_t, uint32_t>> pairs;
  for (uint32_t i = 0; i < boxes.size(); ++i)
    for (uint32_t j = i + 1; j < boxes.size(); ++j)
      if (in[i] && in[j] && boxes[i].Overlaps(boxes[j])) pairs.insert({i, j});
  return pairs;
}

// The grid must report exactly the overlapping pairs, each once, whatever
// the mix of small, large and huge boxes and the cell size.
TEST(UniformGrid, ReportsEveryOverlappingPairExactlyOnce) {
  Random random(77);
  // A box up to 40 wide can span more than 130 cells of size 0.3, so large boxes share many cells
  // and the same pair could be met again and again.
  for (float cellSize : {0.3f, 1.0f, 4.0f}) {
    std::vector<Aabb2> boxes;
    std::vector<uint8_t> include;
    for (int i = 0; i < 400; ++i) {
      float x = random.Range(-20.0f, 20.0f), z = random.Range(-20.0f, 20.0f);
      float w = i % 50 == 0 ? random.Range(5.0f, 40.0f) : random.Range(0.05f, 1.0f);
      float d = i % 50 == 0 ? random.Range(5.0f, 40.0f) : random.Range(0.05f, 1.0f);
      boxes.push_back({x, z, x + w, z + d});
      include.push_back(i % 17 == 3 ? 0 : 1);
    }
    UniformGrid grid;
    for (int round = 0; round < 2; ++round) {  // a rebuild gives the same answer
      grid.Build(boxes.data(), include.data(), static_cast<uint32_t>(boxes.size()), cellSize);
      // A multiset keeps repeats, so a pair reported twice makes the count too large; the set
      // built from it then shows whether the pairs themselves are right.
      std::multiset<std::pair<uint32_t, uint32_t>> found;
      grid.ForEachPair(boxes.data(), [&](uint32_t a, uint32_t b) {
        EXPECT_LT(a, b);
        found.insert({a, b});
      });
      auto expected = BruteForce(boxes, include);
      EXPECT_EQ(found.size(), expected.size()) << cellSize;
      std::set<std::pair<uint32_t, uint32_t>> unique(found.begin(), found.end());
      EXPECT_EQ(unique, expected) << cellSize;
    }
  }
}

// A packed crowd puts far more boxes in one cell than the pair scan takes
// in one block: every pair must still come out once.
TEST(UniformGrid, ReportsEveryPairInCrowdedCells) {
  Random random(91);
  std::vector<Aabb2> boxes;
  std::vector<uint8_t> include;
  for (int i = 0; i < 300; ++i) {
    // Corners fall in a 3 by 3 square, the area of nine cells of size 1, so about 33 boxes start
    // in each.
    float x = random.Range(0.0f, 3.0f), z = random.Range(0.0f, 3.0f);
    float w = random.Range(0.05f, 0.5f);
    boxes.push_back({x, z, x + w, z + w});
    include.push_back(1);
  }
  UniformGrid grid;
  grid.Build(boxes.data(), include.data(), static_cast<uint32_t>(boxes.size()), 1.0f);
  std::multiset<std::pair<uint32_t, uint32_t>> found;
  grid.ForEachPair(boxes.data(), [&](uint32_t a, uint32_t b) { found.insert({a, b}); });
  auto expected = BruteForce(boxes, include);
  EXPECT_EQ(found.size(), expected.size());
  const std::set<std::pair<uint32_t, uint32_t>> unique(found.begin(), found.end());
  EXPECT_EQ(unique, expected);
}

TEST(UniformGrid, QueryReachesEveryBoxMeetingTheQuery) {
  Random random(5);
  std::vector<Aabb2> boxes;
  std::vector<uint8_t> include(300, 1);
  for (int i = 0; i < 300; ++i) {
    float x = random.Range(-10.0f, 10.0f), z = random.Range(-10.0f, 10.0f);
    boxes.push_back({x, z, x + random.Range(0.1f, 2.0f), z + random.Range(0.1f, 2.0f)});
  }
  UniformGrid grid;
  grid.Build(boxes.data(), include.data(), 300, 0.7f);
  for (int q = 0; q < 50; ++q) {
    float x = random.Range(-10.0f, 10.0f), z = random.Range(-10.0f, 10.0f), r = random.Range(0.1f, 6.0f);
    Aabb2 query{x - r, z - r, x + r, z + r};
    std::set<uint32_t> seen;
    // The set swallows repeats, and boxes reported beyond the query are not counted as errors: the
    // check runs one way only.
    grid.Query(query, [&](uint32_t i) { seen.insert(i); });
    for (uint32_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].Overlaps(query)) { EXPECT_TRUE(seen.count(i)) << i; }
  }
}

}  // namespace
}  // namespace sw::physics_detail
