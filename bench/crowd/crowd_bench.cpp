// crowd_bench: the cost of one crowd frame for 200, 1,000, 5,000 and 10,000 members.
//
//   Run/N          the running crowd: ball, centre seeking, physics, bounds
//   Fight/N        every member flocking toward its own point (the game's member:
//                  boids, physics, animation, game logic)
//   Steer/N        the same steering without the rest of the member: boids and
//                  physics only, the part DetourCrowd does
//   Detour/N       DetourCrowd agents seeking the same points (separation only)
//   DetourAvoid/N  the same with DetourCrowd's obstacle avoidance
//
// Every frame is one physics step (0.02 s). Counters: mean and p99 per frame
// (ms), ns per member, heap allocations per frame after the warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/crowd/crowd_frames.h"
#include "bench/support/alloc_counter.h"

namespace {

using crowd_bench::Workload;

constexpr int kWarmupFrames = 150;

void RunFrames(benchmark::State& state, Workload* workload) {
  if (!workload) {
    state.SkipWithError("not built (DetourCrowd not found)");
    return;
  }
  const int members = static_cast<int>(state.range(0));
  for (int i = 0; i < kWarmupFrames; ++i) workload->Frame();
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  uint64_t allocations = 0;
  for (auto _ : state) {
    sw::bench::AllocationScope scope;
    auto t0 = std::chrono::steady_clock::now();
    workload->Frame();
    auto t1 = std::chrono::steady_clock::now();
    allocations += scope.Count();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    times.push_back(s);
  }
  if (times.empty()) return;
  double sum = 0;
  for (double t : times) sum += t;
  const double mean = sum / static_cast<double>(times.size());
  std::sort(times.begin(), times.end());
  const double p99 = times[std::min(times.size() - 1, static_cast<size_t>(static_cast<double>(times.size()) * 0.99))];
  state.counters["mean_ms"] = mean * 1e3;
  state.counters["p99_ms"] = p99 * 1e3;
  state.counters["ns_per_member"] = mean * 1e9 / members;
  if (workload->Contacts() >= 0) {
    state.counters["contacts"] = workload->Contacts();
    state.counters["contact_events"] = workload->ContactEvents();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(times.size());
}

void BM_Run(benchmark::State& state) {
  auto w = crowd_bench::MakeRunWorkload(static_cast<int>(state.range(0)));
  RunFrames(state, w.get());
}
void BM_Fight(benchmark::State& state) {
  auto w = crowd_bench::MakeFightWorkload(static_cast<int>(state.range(0)));
  RunFrames(state, w.get());
}
void BM_Steer(benchmark::State& state) {
  auto w = crowd_bench::MakeSteerWorkload(static_cast<int>(state.range(0)));
  RunFrames(state, w.get());
}
void BM_Detour(benchmark::State& state) {
  auto w = crowd_bench::MakeDetourWorkload(static_cast<int>(state.range(0)), false);
  RunFrames(state, w.get());
}
void BM_DetourAvoid(benchmark::State& state) {
  auto w = crowd_bench::MakeDetourWorkload(static_cast<int>(state.range(0)), true);
  RunFrames(state, w.get());
}

#define CROWD_SIZES \
  ->Arg(200)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Run) CROWD_SIZES;
BENCHMARK(BM_Fight) CROWD_SIZES;
BENCHMARK(BM_Steer) CROWD_SIZES;
BENCHMARK(BM_Detour) CROWD_SIZES;
BENCHMARK(BM_DetourAvoid) CROWD_SIZES;

}  // namespace

BENCHMARK_MAIN();
