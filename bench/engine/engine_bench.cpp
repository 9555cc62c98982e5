// The cost of a frame of the engine itself: an empty frame, and a frame with
// 1,000 updating components and 1,000 running routines. Reports heap
// allocations per frame; a steady-state frame that allocates is an error.
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/routines/routine.h"

namespace {

using namespace sw;

class Spinner : public Component {
 public:
  float angle = 0.0f;

 protected:
  void Update() override {
    angle += 90.0f * Time::deltaTime();
    transform()->SetLocalEulerAngles({0, angle, 0});
  }
};

Routine Ticker(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

Routine Waiter(int& counter) {
  for (;;) {
    co_await WaitSeconds(0.05f);
    ++counter;
  }
}

void RunFrames(benchmark::State& state) {
  constexpr double kFrame = 1.0 / 60.0;
  for (int i = 0; i < 120; ++i) Engine::Get().Tick(kFrame);  // warm up: starts, pools, list capacities
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    Engine::Get().Tick(kFrame);
    allocations += scope.Count();
    ++frames;
  }
  double perFrame = frames ? static_cast<double>(allocations) / frames : 0.0;
  state.counters["allocs_per_frame"] = perFrame;
  if (allocations > 0) state.SkipWithError("a steady-state frame allocated");
}

void BM_EmptyFrame(benchmark::State& state) {
  Engine::Get().Reset();
  Routines::Install();
  RunFrames(state);
  Engine::Get().Reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame1000ComponentsAnd1000Routines(benchmark::State& state) {
  Engine::Get().Reset();
  Routines::Install();
  static int counter = 0;
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = GameObject::Create("Spinner");
    go->transform()->SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
    auto* spinner = go->AddComponent<Spinner>();
    // Half the routines wait frames, half wait seconds; all are bound to components.
    Routines::Start(spinner, i % 2 ? Ticker(counter) : Waiter(counter));
  }
  RunFrames(state);
  state.counters["routine_steps"] = counter;
  Engine::Get().Reset();
}
BENCHMARK(BM_Frame1000ComponentsAnd1000Routines);

}  // namespace

BENCHMARK_MAIN();
