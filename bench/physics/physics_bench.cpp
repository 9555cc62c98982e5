// physics_bench: the crowd workload (see crowd_workload.h) on our planar
// world, Box2D 2.4 and Bullet 3, N = 200, 1,000 and 5,000, in one run.
//
//   physics_bench [--steps=600] [--members=200,1000,5000] [--engines=ours,box2d,bullet]
//                 [--piles=200,1000,5000|none] [--pile-steps=120] [Google Benchmark flags]
//
// Each engine and size is one Google Benchmark case run once (manual time =
// the sum of the timed steps); the table at the end has mean and p99 step
// time, mean contacts, heap allocations per step after a 60-step warm-up,
// and how much faster our world is than the faster peer. The dense-spawn
// table follows (our world only): a pile of members placed at once near the
// centre, the spawn step against the steady ones, and the peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/physics/crowd_workload.h"

namespace {

using sw::bench::CrowdResult;
using sw::bench::CrowdWorkload;

std::vector<CrowdResult> gResults;

std::vector<int> ParseList(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::stoi(item));
  return out;
}

void Run(benchmark::State& state, CrowdResult (*run)(const CrowdWorkload&), CrowdWorkload w) {
  for (auto _ : state) {
    CrowdResult r = run(w);
    state.SetIterationTime(r.totalSeconds);
    state.counters["mean_ms"] = r.meanMs;
    state.counters["p99_ms"] = r.p99Ms;
    state.counters["contacts"] = r.contacts;
    state.counters["allocs_per_step"] = r.allocationsPerStep;
    state.counters["density"] = r.density;
    gResults.push_back(r);
  }
}

void PrintTable() {
  std::printf("\n| N | engine | mean ms/step | p99 ms/step | contacts | allocs/step | density | mean overlap | ours faster by |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  std::map<int, std::vector<const CrowdResult*>> byN;
  for (const CrowdResult& r : gResults) byN[r.members].push_back(&r);
  for (auto& [n, rows] : byN) {
    const CrowdResult* ours = nullptr;
    double fastestPeer = 0;
    for (const CrowdResult* r : rows) {
      if (r->engine == "ours")
        ours = r;
      else if (fastestPeer == 0 || r->meanMs < fastestPeer)
        fastestPeer = r->meanMs;
    }
    for (const CrowdResult* r : rows) {
      char ratio[32] = "";
      if (r == ours && fastestPeer > 0) std::snprintf(ratio, sizeof ratio, "%.1fx", fastestPeer / r->meanMs);
      std::printf("| %d | %s | %.3f | %.3f | %.0f | %.2f | %.2f | %.3f | %s |\n", n, r->engine.c_str(), r->meanMs,
                  r->p99Ms, r->contacts, r->allocationsPerStep, r->density, r->meanOverlap, ratio);
    }
  }
  for (const CrowdResult& r : gResults)
    if (r.engine == "ours")
      std::printf("ours N=%d: operator new per step after warm-up: %.2f\n", r.members, r.newPerStep);
}

void PrintPiles(const std::vector<sw::bench::PileResult>& piles, float spread) {
  if (piles.empty()) return;
  std::printf("\nDense spawn: every member placed within %.2f of the centre at once, then pulled to it\n", spread);
  std::printf("| N | spawn step ms | median step ms | worst step ms (step) | worst / median | peak memory growth MB "
              "| most solver pairs | mean overlap after 1 / 5 / 20 / all steps |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const auto& r : piles)
    std::printf("| %d | %.3f | %.3f | %.3f (%d) | %.1f | %.1f | %d | %.3f / %.3f / %.3f / %.3f |\n", r.members, r.firstMs,
                r.medianMs, r.worstMs, r.worstStep, r.worstMs / r.medianMs, r.peakGrowthMb, r.mostSolverPairs,
                r.overlapAfter[0], r.overlapAfter[1], r.overlapAfter[2], r.overlapAfter[3]);
}

}  // namespace

int main(int argc, char** argv) {
  int steps = 600;
  std::vector<int> members = {200, 1000, 5000};
  std::string engines = "ours,box2d,bullet";
  std::vector<int> piles = {200, 1000, 5000};
  int pileSteps = 120;
  const float spread = 0.25f;  // as the game places new members
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--steps=", 8) == 0)
      steps = std::stoi(argv[i] + 8);
    else if (std::strncmp(argv[i], "--members=", 10) == 0)
      members = ParseList(argv[i] + 10);
    else if (std::strncmp(argv[i], "--piles=", 8) == 0)
      piles = std::strcmp(argv[i] + 8, "none") == 0 ? std::vector<int>{} : ParseList(argv[i] + 8);
    else if (std::strncmp(argv[i], "--pile-steps=", 13) == 0)
      pileSteps = std::stoi(argv[i] + 13);
    else if (std::strncmp(argv[i], "--engines=", 10) == 0)
      engines = argv[i] + 10;
    else
      rest.push_back(argv[i]);
  }
  struct Engine {
    const char* key;
    const char* name;
    CrowdResult (*run)(const CrowdWorkload&);
  };
  std::vector<Engine> available = {{"ours", "Ours", &sw::bench::RunOurs}};
#ifdef SWARMWAY_BENCH_BOX2D
  available.push_back({"box2d", "Box2D", &sw::bench::RunBox2D});
#endif
#ifdef SWARMWAY_BENCH_BULLET
  available.push_back({"bullet", "Bullet", &sw::bench::RunBullet});
#endif
  for (int n : members) {
    for (const Engine& e : available) {
      if (engines.find(e.key) == std::string::npos) continue;
      CrowdWorkload w;
      w.members = n;
      w.steps = steps;
      w.warmupSteps = std::min(60, steps / 10);
      std::string name = std::string("Crowd/") + e.name + "/" + std::to_string(n);
      benchmark::RegisterBenchmark(name.c_str(), Run, e.run, w)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  // Each pile runs alone, after the rest, so its peak memory is its own.
  std::vector<sw::bench::PileResult> pileResults;
  for (int n : piles) {
    CrowdWorkload w;
    w.members = n;
    w.steps = pileSteps;
    pileResults.push_back(sw::bench::RunOursPile(w, spread));
  }
  PrintPiles(pileResults, spread);
  return 0;
}
