// Road assembly: a whole new road (roll, spawn every segment, size the floor,
// measure) as a level change does it, and a replay from the kept selection.
// The old road's destruction at the end of the frame is part of the figure.
// Every template of the game is registered, so the rolled segments (gates,
// hazards, barricades, finales) are the ones a level spawns.
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/math/random.h"
#include "game/content/game_content.h"
#include "game/player/player_manager.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"

namespace {

RoadManager* SetUpScene(int completedLevels) {
  sw::Engine::Get().Reset();
  sw::Templates::Clear();
  content::RegisterGameContent();
  sw::Random::Get().SetSeed(42);
  sw::GameObject::Create("World")->SetTag(RoadManager::CONTAINER_TAG);
  auto* players = sw::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
  for (int i = 0; i < completedLevels; ++i) players->Wallet().AddLvlData(LvlData{});
  // The road manager as the game's root manager spawns it.
  auto* manager = sw::Templates::Spawn("RoadManager")->GetComponent<RoadManager>();
  manager->Initialize();
  manager->LoadContent();
  return manager;
}

// Runs after the loop, since it reads the current road. Slots in the object list may be null and
// are not counted. kAvgIterations divides the total by the iterations: 1,200 allocations over 3
// roads show as 400.
void Report(benchmark::State& state, RoadManager* manager, uint64_t allocations) {
  size_t objects = 0;
  for (sw::GameObject* go : sw::Engine::Get().objects()) objects += go != nullptr;
  state.counters["segments"] = static_cast<double>(manager->CurrentRoad()->SpawnedSegments().size());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["allocs/road"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_NewLevelRoad(benchmark::State& state) {
  RoadManager* manager = SetUpScene(static_cast<int>(state.range(0)));
  uint64_t allocations = 0;
  for (auto _ : state) {
    sw::bench::AllocationScope scope;
    manager->SpawnRoad(true);
    // The tick carries out the old road's pending destruction. Moved out of the loop, it would
    // leave dead roads to pile up and their cost out of the figure.
    sw::Engine::Get().Tick(1.0 / 60.0);
    allocations += scope.Count();
  }
  Report(state, manager, allocations);
}
BENCHMARK(BM_NewLevelRoad)->Arg(0)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_ReplayRoad(benchmark::State& state) {
  // Twelve completed levels, as in the Arg(12) case of BM_NewLevelRoad, so the two figures can be
  // compared.
  RoadManager* manager = SetUpScene(12);
  uint64_t allocations = 0;
  for (auto _ : state) {
    sw::bench::AllocationScope scope;
    manager->SpawnRoad(false);
    sw::Engine::Get().Tick(1.0 / 60.0);
    allocations += scope.Count();
  }
  Report(state, manager, allocations);
}
BENCHMARK(BM_ReplayRoad)->Unit(benchmark::kMicrosecond);

}  // namespace
