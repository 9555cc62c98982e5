// The banner safe area's per-frame question, "how tall is the banner now?",
// with N other objects in the scene (a big crowd is some 1,000 objects):
// answered from the banners' own list, and by searching the scene for them
// as a peer (what the safe area did before the banners listed themselves).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/sdk/ad_screen.h"
#include "engine/ui/canvas.h"
#include "game/ui/banner_safe_area.h"

namespace {

void MakeScene(int objects) {
  sw::Engine::Get().Reset();
  sw::Screen::SetSize(540, 960);
  for (int i = 0; i < objects; ++i) sw::GameObject::Create("Member");
  sw::sdk::BannerView::Create("banner")->SetVisible(true);
  sw::Engine::Get().Tick(1.0 / 60.0);
}

void BM_BannerHeightFromTheList(benchmark::State& state) {
  MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BannerSafeArea::BannerHeightPx());
}

void BM_BannerHeightBySearchingTheScene(benchmark::State& state) {
  MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<sw::sdk::BannerView*> banners;
    sw::FindObjectsOfType(banners);
    float height = 0.0f;
    for (sw::sdk::BannerView* banner : banners) {
      if (!banner->visible()) continue;
      const sw::Canvas* canvas = banner->GetComponent<sw::Canvas>();
      height = std::max(height, sw::sdk::BannerView::kHeight * (canvas ? canvas->scaleFactor() : 1.0f));
    }
    benchmark::DoNotOptimize(height);
  }
}

}  // namespace

BENCHMARK(BM_BannerHeightFromTheList)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK(BM_BannerHeightBySearchingTheScene)->Arg(100)->Arg(1000)->Arg(5000);

BENCHMARK_MAIN();
