// Cost of a save (encode, decode, crash-safe write) and of the per-frame drain
// of the main-thread queue, which must not allocate.
#include <benchmark/benchmark.h>

#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>

#include "bench/support/alloc_counter.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/serialize/object_format.h"

namespace {

struct Level {
  int lvlIndex = 0;
  int breakedWalls = 0;
  int coinsRaw = 0;
  int score = 0;
};
SW_FIELDS(Level, lvlIndex, breakedWalls, coinsRaw, score)

struct Wallet {
  int coins = 0;
  int currentLvlNo = 1;
  std::vector<Level> completedLvls;
  std::vector<int> unlockedSkinsIds;
};
SW_FIELDS(Wallet, coins, currentLvlNo, completedLvls, unlockedSkinsIds)

// A wallet after `levels` played levels.
Wallet PlayedWallet(int levels) {
  // Size grows with the level count while the skins stay at 20. For 10 levels currentLvlNo is 11
  // and the last entry is {9, 2, 117, 900}.
  Wallet w;
  w.coins = 123456;
  w.currentLvlNo = levels + 1;
  for (int i = 0; i < levels; ++i) w.completedLvls.push_back({i, i % 7, i * 13, i * 100});
  for (int i = 0; i < 20; ++i) w.unlockedSkinsIds.push_back(i);
  return w;
}

void BM_SaveEncode(benchmark::State& state) {
  Wallet wallet = PlayedWallet(static_cast<int>(state.range(0)));
  size_t size = 0;
  for (auto _ : state) {
    // A new buffer is made on each pass, so its allocation is part of the measured time.
    auto bytes = sw::ToBytes(wallet);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveEncode)->Arg(10)->Arg(500);

void BM_SaveDecode(benchmark::State& state) {
  auto bytes = sw::ToBytes(PlayedWallet(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // Declared inside the loop so that each decode fills empty vectors; reusing one would hide the
    // cost of growing them.
    Wallet out;
    // SkipWithError does not leave the loop body by itself; the loop ends at its next check.
    if (!sw::FromBytes(bytes, out)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.coins);
  }
}
BENCHMARK(BM_SaveDecode)->Arg(10)->Arg(500);

void BM_WriteFileAtomic(benchmark::State& state) {
  // mkdtemp replaces the six X characters in place, hence the mutable string. The unique name
  // keeps runs at the same time out of each other's folder.
  std::string folder = (std::filesystem::temp_directory_path() / "swarmway-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temp folder");
    return;
  }
  // Encoded once, outside the loop, so only the write is timed. The path stays the same, so after
  // the first pass each write replaces an existing file.
  auto bytes = sw::ToBytes(PlayedWallet(100));
  for (auto _ : state)
    if (!sw::WriteFileAtomic(std::filesystem::path(folder) / "PlayerManager.emberNest", bytes))
      state.SkipWithError("write failed");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFileAtomic)->Unit(benchmark::kMicrosecond);

void BM_DrainEmptyQueue(benchmark::State& state) {
  sw::MainThreadQueue queue;
  queue.Post([] {});  // warm: both buffers have been used once
  queue.Drain();
  // Opened after the warm-up, so first-use allocations are left out. The counter is a total for
  // the whole run, not a figure per drain.
  sw::bench::AllocationScope allocations;
  for (auto _ : state) benchmark::DoNotOptimize(queue.Drain());
  state.counters["allocs"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_DrainEmptyQueue);

void BM_DrainOneItem(benchmark::State& state) {
  sw::MainThreadQueue queue;
  int runs = 0;
  for (auto _ : state) {
    // Posting is timed together with draining. The item captures runs by reference, which is sound
    // because it is drained before runs goes out of scope.
    queue.Post([&runs] { ++runs; });
    queue.Drain();
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_DrainOneItem);

}  // namespace
