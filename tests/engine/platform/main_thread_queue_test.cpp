/*
 * Checks a queue that takes work from any thread and runs it when Drain is called, on the calling
 * thread. Drain returns how many items it took, including ones that threw. Posting order is kept
 * per producer, and work posted by a running item is left for the following call.
 */
#include "engine/platform/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/log.h"

namespace sw::test {
namespace {

TEST(MainThreadQueue, WorkFromAnotherThreadRunsOnDrainOnTheMainThread) {
  MainThreadQueue queue;
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      queue.Post([&, i] {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  EXPECT_TRUE(order.empty()) << "ran before Drain";
  EXPECT_EQ(queue.Pending(), 3u);
  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, WorkPostedDuringDrainWaitsForTheNextFrame) {
  MainThreadQueue queue;
  int runs = 0;
  queue.Post([&] {
    ++runs;
    // If Drain ran this too, an item that reposts itself would keep one frame busy forever.
    queue.Post([&] { ++runs; });
  });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, ProducersRacingTheFrameLoopLoseNothing) {
  MainThreadQueue queue;
  constexpr int kThreads = 4, kEach = 2000;
  // The lists need no lock: the posted work touches them only inside Drain, which this thread
  // alone calls.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) queue.Post([&, t, i] { seen[t].push_back(i); });
      // Counted after the producer's last Post, so once the loop sees all four, every item is
      // queued or already run. The final Drain collects what arrived after the loop's last one.
      ++finished;
    });
  size_t total = 0;
  while (finished < kThreads) total += queue.Drain();
  for (auto& p : producers) p.join();
  total += queue.Drain();

  EXPECT_EQ(total, size_t{kThreads * kEach});
  for (const auto& list : seen) {
    ASSERT_EQ(list.size(), size_t{kEach});
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(list[i], i) << "out of order";
  }
}

TEST(MainThreadQueue, ThrowingWorkIsLoggedAndTheRestRuns) {
  MainThreadQueue queue;
  bool after = false;
  // The exception must stop at its own item: the next one still runs, and the message goes to the
  // log.
  queue.Post([] { throw std::runtime_error("remote config parse failed"); });
  queue.Post([&] { after = true; });
  ScopedLogCapture log;
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Contains("remote config parse failed"));
}

}  // namespace
}  // namespace sw::test
