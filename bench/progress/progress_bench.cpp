// Saving and loading a long-played wallet: 1,000 completed levels, 50 skins
// and 10 special skins, through the save manager (serialise + atomic write,
// read + parse + copy into the live wallet). Reports the file size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/save_load_manager.h"
#include "game/progress/player_manager_memento.h"

namespace {

namespace fs = std::filesystem;

// Times three paths over one large wallet: saving it to a file, loading it back into a live
// wallet, and encoding it to bytes without a file. The benchmarks share one fixture, built on
// first use before their timed loops start, which fills the wallet and makes a temporary folder.
// Each save goes from the owner's wallet through a memento to the save manager; loading runs the
// other way.
class QuietSink : public sw::LogSink {
 public:
  void Write(const sw::LogEntry&) override {}
};

// Gives the memento a wallet to capture; the other overrides are empty or return fixed values.
class Owner : public IWalletOwner, public IManager {
 public:
  PlayerWallet wallet;
  PlayerWallet& Wallet() override { return wallet; }
  void LoadContent() override {}
  void UnloadContent() override {}
  bool HasContentOnScene(SceneLabel) override { return true; }
  SceneLabel GetSceneLifeLabel() override { return NO_SET; }
  std::string GetLocalizedKey() override { return {}; }
  void Initialize() override {}
  std::string ManagerTypeName() const override { return "Owner"; }
};

struct Fixture {
  Fixture() {
    sw::Log::AddSink(std::make_unique<QuietSink>());
    sw::Engine::Get().Reset();
    saves = sw::GameObject::Create("SaveLoadManager")->AddComponent<SaveLoadManager>();
    folder = fs::temp_directory_path() / "swarmway-bench-progress";
    fs::create_directories(folder);
    PlayerWallet& w = owner.wallet;
    w.SetCoins(123456);
    for (int i = 0; i < 1000; ++i) {
      w.SetCurrentLvlNo(i + 2);
      // The modulus varies the figures from 0 to 16: level i = 20 stores 3, 150 and 300.
      w.AddLvlData(LvlData(-1, i % 17, (i % 17) * 50, (i % 17) * 100));
    }
    // The wide stride keeps all 50 ids distinct, from 1000 to 389031.
    for (int i = 0; i < 50; ++i) w.AddUnlockedSkin(1000 + i * 7919);
    for (int i = 0; i < 10; ++i) w.AddUnlockedSpecialSkin(SpecialSkinData(i * 31, i % 2 == 0));
    w.AddIncomeBoost(45);
    w.AddStartUnitsBoost(12);
  }
  ~Fixture() { fs::remove_all(folder); }
  SaveLoadManager* saves;
  Owner owner;
  fs::path folder;
};

Fixture& Shared() {
  // Built once, on the first call, and destroyed at program exit, which is when the folder is
  // removed.
  static Fixture f;
  return f;
}

void BM_SaveWallet(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // The memento is made anew inside the loop, so capturing the wallet is part of the measured
    // save.
    PlayerManagerMemento memento;
    memento.CreateMemento(&f.owner);
    f.saves->SaveManager(memento, "PlayerManager", f.folder.string());
  }
  // Read after the loop to stay out of the timing; file_size throws if no such file exists, so
  // this name must match what SaveManager writes.
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(f.folder / "PlayerManager.emberNest"));
}
BENCHMARK(BM_SaveWallet)->Unit(benchmark::kMicrosecond);

void BM_LoadWallet(benchmark::State& state) {
  Fixture& f = Shared();
  PlayerManagerMemento memento;
  memento.CreateMemento(&f.owner);
  // Writes its own file, so this benchmark also works when run alone through a filter.
  f.saves->SaveManager(memento, "PlayerManager", f.folder.string());
  PlayerWallet live;
  for (auto _ : state) {
    auto loaded = f.saves->GetSavedManagerMemento<PlayerManagerMemento>("PlayerManager", f.folder.string());
    if (!loaded)
      state.SkipWithError("the save did not load");
    else
      live.Load(loaded->SavedWallet());
    benchmark::DoNotOptimize(live.CompletedLvls().data());
  }
  // The same live wallet takes every load, so exactly 1000 levels also shows that repeated loads
  // replace the list instead of adding to it.
  if (live.CompletedLvls().size() != 1000) state.SkipWithError("wrong wallet loaded");
}
BENCHMARK(BM_LoadWallet)->Unit(benchmark::kMicrosecond);

void BM_EncodeOnly(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    PlayerManagerMemento memento;
    memento.CreateMemento(&f.owner);
    // Stops at the bytes in memory; memento creation is timed here as in BM_SaveWallet, which
    // makes the two comparable.
    auto bytes = sw::ToBytes(memento, "PlayerManagerMemento");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
