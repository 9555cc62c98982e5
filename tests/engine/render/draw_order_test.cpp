// The opaque draw order: by batch, then distance, then the order the
// instances came in, whatever mix of keys a frame has.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/render/gl_renderer_internal.h"

namespace sw::gl_internal {
namespace {

std::vector<OpaqueItem> Sorted(std::vector<OpaqueItem> items) {
  std::stable_sort(items.begin(), items.end(), [](const OpaqueItem& a, const OpaqueItem& b) { return a.key < b.key; });
  return items;
}

TEST(DrawOrderTest, OpaqueItemsSortByBatchThenDistanceThenIndex) {
  std::mt19937 random(5);
  std::vector<OpaqueItem> scratch;
  struct Case {
    const char* name;
    int count;
    int batches;
    int distances;  // how many different distances: few means many ties
  };
  const Case cases[] = {{"empty", 0, 1, 1},          {"one", 1, 3, 3},           {"all tied", 50, 1, 1},
                        {"a crowd", 9000, 12, 4000}, {"many ties", 3000, 40, 6}, {"wide batches", 500, 70000, 100}};
  for (const Case& c : cases) {
    std::vector<OpaqueItem> items;
    for (int i = 0; i < c.count; ++i) {
      uint64_t batch = random() % static_cast<uint32_t>(c.batches);
      float distance = 0.5f + 3.0f * static_cast<float>(random() % static_cast<uint32_t>(c.distances));
      items.push_back({batch << 32 | DepthBits(distance), static_cast<uint32_t>(i)});
    }
    std::vector<OpaqueItem> expected = Sorted(items);
    SortOpaqueItems(items, scratch);
    ASSERT_EQ(items.size(), expected.size()) << c.name;
    for (size_t i = 0; i < items.size(); ++i) {
      ASSERT_EQ(items[i].key, expected[i].key) << c.name << " at " << i;
      ASSERT_EQ(items[i].index, expected[i].index) << c.name << " at " << i;
    }
  }
}

}  // namespace
}  // namespace sw::gl_internal
