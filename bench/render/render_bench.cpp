// Off-screen frame time of the demo frame (road, gates, crowd with blob
// shadows, labels, confetti) at 540x960 for several crowd sizes, with the
// draw calls and heap allocations per frame. Rendering only: the draw list
// is filled once, as the render phase would hand it over. Finish() makes
// the GPU (llvmpipe) work part of the timing; no pixels are read back (a
// screenshot is not part of a normal frame). The time column is the whole
// frame; the CPU column is the calling thread only, which with llvmpipe
// carries the vertex and triangle-setup work while its worker threads
// shade the pixels. BM_PostPass is the 200-member frame without a camera
// material (post 0), through the horizon fog material (post 1, depth kept)
// and through a colour-only material (post 2, no depth kept: a multisampled
// scene resolves its colour only).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/alloc_counter.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/post_material.h"
#include "engine/render/renderer.h"
#include "engine/showcase/demo_draw_list.h"

namespace {

sw::Renderer* SharedRenderer(int samples) {
  static std::unique_ptr<sw::Renderer> renderers[2];
  std::unique_ptr<sw::Renderer>& r = renderers[samples > 1 ? 1 : 0];
  if (!r) {
    std::string error;
    sw::GlRendererOptions options;
    options.samples = samples;
    r = sw::CreateOffscreenRenderer(options, &error);
    if (!r) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
  }
  return r.get();
}

// Renders the demo frame with `members` until the state is done.
void RunFrame(benchmark::State& state, int members, int samples, std::shared_ptr<const sw::PostMaterial> post = nullptr,
              bool depth = false) {
  sw::Renderer* renderer = SharedRenderer(samples);
  if (!renderer) {
    state.SkipWithError("no off-screen GL");
    return;
  }
  sw::DrawList list;
  sw::DemoFrameOptions options;
  options.members = members;
  options.time = 0.4f;
  sw::FillDemoDrawList(list, options);
  list.camera.postMaterial = std::move(post);
  list.camera.depthTexture = depth;
  for (int i = 0; i < 3; ++i) renderer->Render(list);  // warm up: uploads, buffer growth
  renderer->Finish();
  int64_t allocations = 0;
  for (auto _ : state) {
    sw::bench::AllocationScope scope;
    renderer->Render(list);
    renderer->Finish();
    allocations += static_cast<int64_t>(scope.Count());
  }
  sw::RenderStats stats = renderer->LastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["labels"] = stats.labels;
  state.counters["particles"] = stats.particles;
  state.counters["post_passes"] = stats.postPasses;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_RenderFrame(benchmark::State& state) {
  RunFrame(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_PostPass(benchmark::State& state) {
  static const std::shared_ptr<const sw::PostMaterial> fog = sw::MakeHorizonFogMaterial();
  static const std::shared_ptr<const sw::PostMaterial> tint = [] {
    auto m = std::make_shared<sw::PostMaterial>();
    m->name = "tint";
    m->source = "vec4 postProcess(vec2 uv) { return vec4(sceneColor(uv) * uColorA.rgb, 1.0); }\n";
    m->colorA = sw::Color(1.0f, 0.95f, 0.9f);
    return m;
  }();
  const int samples = static_cast<int>(state.range(0));
  switch (state.range(1)) {
    case 0:
      RunFrame(state, 200, samples);
      break;
    case 1:
      RunFrame(state, 200, samples, fog, true);
      break;
    default:
      RunFrame(state, 200, samples, tint, false);
      break;
  }
}

}  // namespace

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"members", "msaa"})
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({200, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_PostPass)
    ->ArgNames({"msaa", "post"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
