// Cost of crowd characters: playing their animators and drawing them.
//
//   BM_AnimatorPass/N     the animation phase alone for N characters (a mix
//                         of running, idle, punching and cheering ones)
//   BM_EngineFrame/N      a whole headless frame of N characters (every
//                         component hook as well as the animation phase)
//   BM_RenderCrowd/N/kind off-screen 540x960 frame of N characters seen from
//                         the game camera: kind 0 is a one-capsule member
//                         (what members were), kind 1 the built character.
//                         Gathering the draw list is included, Finish() makes
//                         the GPU (llvmpipe) work part of the time.
// Each reports allocs/frame; a steady-state frame that allocates is an error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/anim/humanoid.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"

namespace sw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void ReportAllocations(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (allocations != 0) state.SkipWithError("a steady-state frame allocated");
}

Vector3 CrowdPosition(int i) {
  const float r = 0.36f * std::sqrt(static_cast<float>(i) + 0.5f);
  const float a = static_cast<float>(i) * 2.39996323f;
  return {r * std::cos(a), 0, 4.0f + r * std::sin(a)};
}

HumanoidLook LookFor(int i) {
  static const Accessory kinds[] = {Accessory::None, Accessory::Cap,     Accessory::Crown,   Accessory::Horns,
                                    Accessory::Halo, Accessory::Antenna, Accessory::Backpack};
  HumanoidLook look;
  look.body = Color::HSVToRGB(static_cast<float>(i % 7) / 7.0f, 0.7f, 0.95f);
  look.arms = look.body;
  look.accessoryKind = kinds[i % 7];
  look.headShape = static_cast<HeadShape>(i % 5 == 4 ? 1 : 0);
  return look;
}

/// N characters in a round crowd; most run, a few idle, punch or cheer.
void BuildCrowd(int n) {
  const char* states[] = {kHumanoidRun, kHumanoidRun,  kHumanoidRun,    kHumanoidRun,
                          kHumanoidRun, kHumanoidIdle, kHumanoidAttack, kHumanoidVictory};
  for (int i = 0; i < n; ++i) {
    GameObject* c = BuildHumanoid(nullptr, LookFor(i));
    c->transform()->SetPosition(CrowdPosition(i));
    c->GetComponent<Animator>()->SetTrigger(states[i % 8]);
  }
}

void BM_AnimatorPass(benchmark::State& state) {
  Engine::Get().Reset();
  BuildCrowd(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) Engine::Get().Tick(kFrame);  // warm up, Time::deltaTime() set
  AnimatorSystem& system = AnimatorSystem::Get();
  bench::AllocationScope allocations;
  for (auto _ : state) system.AfterUpdate();
  ReportAllocations(state, allocations.Count());
  state.counters["animators"] = static_cast<double>(system.animatorCount());
  Engine::Get().Reset();
}
BENCHMARK(BM_AnimatorPass)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
  Engine::Get().Reset();
  BuildCrowd(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) Engine::Get().Tick(kFrame);
  bench::AllocationScope allocations;
  for (auto _ : state) Engine::Get().Tick(kFrame);
  ReportAllocations(state, allocations.Count());
  state.counters["components"] = static_cast<double>(Engine::Get().liveComponentCount());
  Engine::Get().Reset();
}
BENCHMARK(BM_EngineFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

RenderSystem* SharedRenderSystem() {
  static std::unique_ptr<RenderSystem> system;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string error;
    auto renderer = CreateOffscreenRenderer({}, &error);
    if (renderer)
      system = std::make_unique<RenderSystem>(std::move(renderer));
    else
      std::fprintf(stderr, "bench_anim: %s\n", error.c_str());
  }
  return system.get();
}

void BM_RenderCrowd(benchmark::State& state) {
  RenderSystem* rs = SharedRenderSystem();
  if (!rs) {
    state.SkipWithError("no off-screen GL");
    return;
  }
  Engine::Get().Reset();
  Screen::SetSize(540, 960);
  const int n = static_cast<int>(state.range(0));
  for (Vector3 size : {Vector3(80, 1, 120), Vector3(8, 1, 120)}) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, size.x > 10 ? -0.01f : 0.0f, 20});
    ground->transform()->SetLocalScale(size);
    ground->AddComponent<MeshRenderer>(PrimitiveMesh::Plane,
                                       size.x > 10 ? Color(0.45f, 0.78f, 0.42f) : Color(0.86f, 0.85f, 0.92f));
  }
  if (state.range(1) == 1) {
    BuildCrowd(n);
  } else {
    for (int i = 0; i < n; ++i) {
      GameObject* m = GameObject::Create("Member");
      m->transform()->SetPosition(CrowdPosition(i) + Vector3(0, 0.5f, 0));
      m->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
      auto* r = m->AddComponent<MeshRenderer>(PrimitiveMesh::Capsule, LookFor(i).body);
      r->contactShade = true;
      r->castShadow = true;
    }
  }
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 19.0f, 4.0f - 15.0f});
  cam->transform()->SetRotation(Quaternion::Euler(38.0f, 0, 0));
  cam->AddComponent<Camera>();
  for (int i = 0; i < 10; ++i) Engine::Get().Tick(kFrame);  // pose them

  DrawList list;
  for (int i = 0; i < 3; ++i) {  // warm up: uploads, buffer growth
    rs->Collect(list);
    rs->renderer().Render(list);
  }
  rs->renderer().Finish();
  bench::AllocationScope allocations;
  for (auto _ : state) {
    rs->Collect(list);
    rs->renderer().Render(list);
    rs->renderer().Finish();
  }
  ReportAllocations(state, allocations.Count());
  const RenderStats stats = rs->renderer().LastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  Engine::Get().Reset();
}
BENCHMARK(BM_RenderCrowd)
    ->ArgNames({"n", "kind"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
