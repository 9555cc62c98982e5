// Tween runner cost per frame, and proof that running tweens allocate nothing.
//
//   BM_TweenFrame/N     N transform and value tweens looping (frame cost)
//   BM_SequenceFrame/N  N looping sequences of three items
//   BM_TweenChurn/N     N short tweens started and finished every frame
// Each reports allocs/frame; a steady-state frame that allocates is an error.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"

namespace sw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::vector<Transform*> MakeTransforms(int n) {
  std::vector<Transform*> out;
  for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("t")->transform());
  return out;
}

void ReportAllocations(benchmark::State& state, uint64_t allocations, bool mustBeZero) {
  double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = perFrame;
  if (mustBeZero && allocations != 0) state.SkipWithError("a steady-state tween frame allocated");
}

void BM_TweenFrame(benchmark::State& state) {
  Engine::Get().Reset();
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> transforms = MakeTransforms(n);
  std::vector<float> values(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Transform* t = transforms[static_cast<size_t>(i)];
    if (i % 2 == 0) {
      DOScale(t, 1.5f, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo);
    } else {
      float* v = &values[static_cast<size_t>(i)];
      Tween::To(
          t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.7f)
          .SetLoops(-1, LoopType::Restart)
          .SetEase(Ease::OutBack);
    }
  }
  for (int i = 0; i < 10; ++i) Engine::Get().Tick(kFrame);  // warm up
  bench::AllocationScope allocations;
  for (auto _ : state) Engine::Get().Tick(kFrame);
  ReportAllocations(state, allocations.Count(), true);
  state.counters["tweens"] = Tweens::ActiveCount();
  Engine::Get().Reset();
}
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SequenceFrame(benchmark::State& state) {
  Engine::Get().Reset();
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> transforms = MakeTransforms(n);
  int calls = 0;
  for (Transform* t : transforms) {
    Sequence s = Sequence::Create();
    s.Append(DOScale(t, 1.2f, 0.2f))
        .Append(DOLocalMove(t, {0, 1, 0}, 0.3f))
        .Join(DOScale(t, 1.0f, 0.3f))
        .AppendCallback([&calls] { ++calls; });
    s.SetLoops(-1, LoopType::Restart);
  }
  for (int i = 0; i < 10; ++i) Engine::Get().Tick(kFrame);
  bench::AllocationScope allocations;
  for (auto _ : state) Engine::Get().Tick(kFrame);
  ReportAllocations(state, allocations.Count(), true);
  benchmark::DoNotOptimize(calls);
  Engine::Get().Reset();
}
BENCHMARK(BM_SequenceFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Creation is allowed to allocate only while the pool grows: with a warm pool
// and small callbacks a new transform tween costs no allocation either.
void BM_TweenChurn(benchmark::State& state) {
  Engine::Get().Reset();
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> transforms = MakeTransforms(n);
  int completions = 0;
  auto frame = [&] {
    for (Transform* t : transforms) DOScale(t, 1.1f, 0.01f).OnComplete([&completions] { ++completions; });
    Engine::Get().Tick(kFrame);
  };
  for (int i = 0; i < 10; ++i) frame();
  bench::AllocationScope allocations;
  for (auto _ : state) frame();
  ReportAllocations(state, allocations.Count(), true);
  benchmark::DoNotOptimize(completions);
  Engine::Get().Reset();
}
BENCHMARK(BM_TweenChurn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
