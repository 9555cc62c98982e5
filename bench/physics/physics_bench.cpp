// physics_bench: the crowd workload (see crowd_workload.h) on our planar
// world, Box2D 2.4 and Bullet 3, N = 200, 1,000 and 5,000, in one run.
//
//   physics_bench [--steps=600] [--members=200,1000,5000] [--engines=ours,box2d,bullet]
//                 [--repeats=3] [--passes=4,5,6,7,8,12,16] [--piles=200,1000,5000|none] [--pile-steps=120]
//                 [Google Benchmark flags]
//
// Each engine and size is one Google Benchmark case repeated --repeats times
// (manual time = the sum of the timed steps). The table at the end has, for
// each, the median over the repeats of the median step after a 60-step
// warm-up, beside the mean overlap of touching members at the end (how well
// the engine keeps them apart), then p99 and mean step time, contacts and
// heap allocations per step. Our world runs at 4 (its default) to 16 separation passes:
// the ratio compares the faster peer with the fewest passes of ours that
// leave no more overlap than that peer does, so both reach the same end
// state (or at least as good a one for ours). Box2D runs without continuous
// collision, as a crowd needs none and our world has none. The dense-spawn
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
    state.counters["median_ms"] = r.medianMs;
    state.counters["p99_ms"] = r.p99Ms;
    state.counters["mean_overlap"] = r.meanOverlap;
    state.counters["contacts"] = r.contacts;
    state.counters["allocs_per_step"] = r.allocationsPerStep;
    gResults.push_back(r);
  }
}

// One engine (and pass count) at one size: the repeats folded together.
struct Row {
  std::string engine;
  int passes = 0;
  double medianMs = 0, meanMs = 0, p99Ms = 0, overlap = 0, contacts = 0, allocs = 0, density = 0;
  int repeats = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void PrintTable() {
  std::map<int, std::vector<Row>> bySize;
  {
    std::map<std::pair<int, std::pair<std::string, int>>, std::vector<const CrowdResult*>> groups;
    for (const CrowdResult& r : gResults) groups[{r.members, {r.engine, r.solverIterations}}].push_back(&r);
    for (auto& [key, runs] : groups) {
      Row row;
      row.engine = key.second.first;
      row.passes = key.second.second;
      row.repeats = static_cast<int>(runs.size());
      std::vector<double> medians, means, p99s;
      for (const CrowdResult* r : runs) {
        medians.push_back(r->medianMs);
        means.push_back(r->meanMs);
        p99s.push_back(r->p99Ms);
        // Every repeat ends the same way (the workload is deterministic).
        row.overlap = r->meanOverlap;
        row.contacts = r->contacts;
        row.allocs = r->allocationsPerStep;
        row.density = r->density;
      }
      row.medianMs = Median(medians);
      row.meanMs = Median(means);
      row.p99Ms = Median(p99s);
      bySize[key.first].push_back(row);
    }
  }
  std::printf(
      "\n| N | engine | median ms/step | mean overlap | p99 ms/step | mean ms/step | contacts | allocs/step "
      "| density | repeats |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (auto& [n, rows] : bySize) {
    for (const Row& r : rows) {
      std::string name = r.engine;
      if (r.engine == "ours") name += " (" + std::to_string(r.passes) + " passes)";
      std::printf("| %d | %s | %.3f | %.4f | %.3f | %.3f | %.0f | %.2f | %.2f | %d |\n", n, name.c_str(), r.medianMs,
                  r.overlap, r.p99Ms, r.meanMs, r.contacts, r.allocs, r.density, r.repeats);
    }
  }
  std::printf("\nAt equal overlap: the fewest passes of ours that leave no more mean overlap than the faster peer\n");
  std::printf("| N | ours (passes) | ms/step | overlap | faster peer | ms/step | overlap | ratio |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (auto& [n, rows] : bySize) {
    const Row* peer = nullptr;
    for (const Row& r : rows)
      if (r.engine != "ours" && (!peer || r.medianMs < peer->medianMs)) peer = &r;
    if (!peer) continue;
    const Row* ours = nullptr;
    const Row* most = nullptr;
    for (const Row& r : rows) {
      if (r.engine != "ours") continue;
      if (!most || r.passes > most->passes) most = &r;
      if (r.overlap <= peer->overlap && (!ours || r.passes < ours->passes)) ours = &r;
    }
    const bool reached = ours != nullptr;
    if (!ours) ours = most;
    if (!ours) continue;
    std::printf("| %d | %d%s | %.3f | %.4f | %s | %.3f | %.4f | %.1fx |\n", n, ours->passes,
                reached ? "" : " (more overlap)", ours->medianMs, ours->overlap, peer->engine.c_str(), peer->medianMs,
                peer->overlap, peer->medianMs / ours->medianMs);
  }
  int shown = -1;
  for (const CrowdResult& r : gResults) {
    if (r.engine != "ours" || r.solverIterations != 4 || r.members == shown) continue;
    shown = r.members;
    std::printf("ours N=%d: operator new per step after warm-up: %.2f\n", r.members, r.newPerStep);
  }
}

void PrintPiles(const std::vector<sw::bench::PileResult>& piles, float spread) {
  if (piles.empty()) return;
  std::printf("\nDense spawn: every member placed within %.2f of the centre at once, then pulled to it\n", spread);
  std::printf(
      "| N | spawn step ms | median step ms | worst step ms (step) | worst / median | peak memory growth MB "
      "| most solver pairs | mean overlap after 1 / 5 / 20 / all steps |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const auto& r : piles)
    std::printf("| %d | %.3f | %.3f | %.3f (%d) | %.1f | %.1f | %d | %.3f / %.3f / %.3f / %.3f |\n", r.members,
                r.firstMs, r.medianMs, r.worstMs, r.worstStep, r.worstMs / r.medianMs, r.peakGrowthMb,
                r.mostSolverPairs, r.overlapAfter[0], r.overlapAfter[1], r.overlapAfter[2], r.overlapAfter[3]);
}

}  // namespace

int main(int argc, char** argv) {
  int steps = 600;
  std::vector<int> members = {200, 1000, 5000};
  std::string engines = "ours,box2d,bullet";
  int repeats = 3;
  std::vector<int> passes = {4, 5, 6, 7, 8, 12, 16};
  std::vector<int> piles = {200, 1000, 5000};
  int pileSteps = 120;
  const float spread = 0.25f;  // as the game places new members
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--steps=", 8) == 0)
      steps = std::stoi(argv[i] + 8);
    else if (std::strncmp(argv[i], "--members=", 10) == 0)
      members = ParseList(argv[i] + 10);
    else if (std::strncmp(argv[i], "--repeats=", 10) == 0)
      repeats = std::max(1, std::stoi(argv[i] + 10));
    else if (std::strncmp(argv[i], "--passes=", 9) == 0)
      passes = ParseList(argv[i] + 9);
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
      const bool ours = std::strcmp(e.key, "ours") == 0;
      for (int p : ours ? passes : std::vector<int>{0}) {
        CrowdWorkload w;
        w.members = n;
        w.steps = steps;
        w.warmupSteps = std::min(60, steps / 10);
        w.solverIterations = p;
        std::string name = std::string("Crowd/") + e.name + "/" + std::to_string(n);
        if (ours) name += "/passes:" + std::to_string(p);
        benchmark::RegisterBenchmark(name.c_str(), Run, e.run, w)
            ->Iterations(repeats)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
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
