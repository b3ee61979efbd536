// Frame cost of the harvest loop, headless: B grown beds on a square grid (spacing 3, from the
// origin) and W harvest workers starting by the workers zone at (-5, 0, -5), built from
// bench/levels/harvest_loop.json with the game's own components. The workers harvest, carry and
// sell; a harvested bed is watered at once and grows again in the field's growth time (5 s).
// 60 warm-up frames, then the measured frames (CLOUDACRE_BENCH_FRAMES overrides their number).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_stores.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/save_extension.h"
#include "framework/installers/player_data_installer.h"
#include "framework/utils/collision_listener.h"
#include "garden/garden_bed_component.h"
#include "level/farm_builder.h"
#include "level/level_data.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kSpacing = 3;

level::LevelData HarvestLevel(int beds, int workers) {
  level::LevelData d = level::LoadLevelFile(std::string(CLOUDACRE_BENCH_LEVELS) + "/harvest_loop.json");
  level::FieldDef& field = d.fields.at(0);
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(beds))));
  field.position = {0, 0, 0};
  field.beds.clear();
  for (int i = 0; i < beds; ++i)
    field.beds.push_back({static_cast<float>(i % columns) * kSpacing, static_cast<float>(i / columns) * kSpacing});
  const float extent = static_cast<float>(columns - 1) * kSpacing;
  d.boundsMax = {std::max(d.boundsMax.x, extent + 4), std::max(d.boundsMax.y, extent + 4)};
  // The first worker is on the farm from the start; the count upgrade's level hires the others.
  d.workers.count.level = workers;
  d.workers.count.maxLevel = std::max(workers, d.workers.count.maxLevel);
  return d;
}

// A saved game in which every bed is bought and grown.
void SaveGrownFarm(int beds) {
  Velbrook::PlayerData p;
  p.IsInitializedGardenBedDatas = true;
  p.GardenBedDatas.emplace();
  for (int i = 0; i < beds; ++i) {
    auto b = std::make_shared<GardenBedData>();
    b->Index = i;
    b->IsBought = true;
    b->Watered = true;
    b->IsGrowth = true;
    p.GardenBedDatas->push_back(b);
  }
  p.boughtGardens = std::vector<int>{beds + 1};
  p.Money = 0;
  Velbrook::SaveExtension::Save(p, "saveKey");
}

// The measured frames, in a function of their own so that a profiler can be told to look at them
// alone (valgrind --tool=callgrind --toggle-collect='*MeasureFrames*').
[[gnu::noipa]] void MeasureFrames(benchmark::State& state, platform::Engine& engine) {
  for (auto _ : state) engine.Frame(kFrame);
}

int MeasuredFrames(int fallback) {
  if (const char* s = std::getenv("CLOUDACRE_BENCH_FRAMES"); s && *s) return std::max(1, std::atoi(s));
  return fallback;
}

// range(2) = 0: the record is written as the game writes it (once at the end of every frame with a
// save event); 1: the save events are raised but nothing is written, which leaves the frame's own
// work (the written record grows with the farm, so its cost per frame does too).
void BM_HarvestLoop(benchmark::State& state) {
  const int beds = static_cast<int>(state.range(0));
  const int workers = static_cast<int>(state.range(1));
  const bool writes = state.range(2) == 0;
  bench::BenchStores stores;
  stores.prefs.SetInt("Tutorial", 1);
  SaveGrownFarm(beds);
  platform::Random::Seed(3);
  level::LevelData data = HarvestLevel(beds, workers);
  long harvests = 0;
  int saves = 0;

  platform::Engine engine;
  level::Level assets;
  level::BuildFarm(engine.scene, assets, data);
  engine.Frame(kFrame);  // the start-up: the beds come back grown, the workers are hired
  Velbrook::Bootstrap& boot = *Velbrook::Bootstrap::Instance;
  const auto& bedList = boot.GameData()->GardenBedComponents;
  if (static_cast<int>(bedList.size()) != beds || static_cast<int>(boot.GameData()->Workers.size()) != workers) {
    state.SkipWithError("the farm was not built as asked");
    return;
  }
  // Regrowth: a bed whose crop was just collected is watered at once (after the bed's own
  // contact routing has run), so it grows again in the field's growth time.
  for (GardenBedComponent* bed : bedList)
    bed->collisionListener->TriggerEnterEvent.Subscribe([bed, &harvests](platform::Transform*) {
      const GardenBedData& r = *bed->GardenBedData;
      if (r.IsBought && !r.IsGrowth && !r.Watered && bed->cultureHitsToCollect == 0) {
        ++harvests;
        bed->CompleteWatering();
      }
    });
  boot.SaveEvent.Subscribe([&saves] { ++saves; });
  auto* installer = engine.scene.FindObjectOfType<Velbrook::PlayerDataInstaller>();
  if (!writes) boot.SaveEvent.UnsubscribeOwner(installer);

  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  harvests = 0;
  saves = 0;
  const long writesBefore = stores.prefs.saveWrites;
  MeasureFrames(state, engine);
  state.counters["writes"] = static_cast<double>(stores.prefs.saveWrites - writesBefore);
  state.counters["beds"] = beds;
  state.counters["workers"] = workers;
  state.counters["harvests"] = static_cast<double>(harvests);
  state.counters["save_events"] = saves;
}

}  // namespace

BENCHMARK(BM_HarvestLoop)->Args({30, 10, 0})->Iterations(MeasuredFrames(3600))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarvestLoop)->Args({1000, 100, 0})->Iterations(MeasuredFrames(3600))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarvestLoop)->Args({10000, 1000, 0})->Iterations(MeasuredFrames(1800))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarvestLoop)->Args({30, 10, 1})->Iterations(MeasuredFrames(3600))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarvestLoop)->Args({1000, 100, 1})->Iterations(MeasuredFrames(3600))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarvestLoop)->Args({10000, 1000, 1})->Iterations(MeasuredFrames(1800))->Unit(benchmark::kMicrosecond);

// One write of the record, in a function of its own for a profiler (--toggle-collect='*WriteOnce*').
[[gnu::noipa]] void WriteOnce(const Velbrook::PlayerData& record) { Velbrook::SaveExtension::Save(record, "saveKey"); }

// One write of the harvest loop's whole record (beds bought and grown), as a frame with a save
// event ends.
void BM_HarvestRecordWrite(benchmark::State& state) {
  bench::BenchStores stores;
  const int beds = static_cast<int>(state.range(0));
  SaveGrownFarm(beds);
  Velbrook::PlayerData record;
  Velbrook::SaveExtension::TryLoad("saveKey", record, nullptr);
  for (auto _ : state) WriteOnce(record);
  state.counters["bytes"] = static_cast<double>(stores.prefs.GetString("saveKey").size());
}
BENCHMARK(BM_HarvestRecordWrite)->Arg(30)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
