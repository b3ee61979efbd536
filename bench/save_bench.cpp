// Cost of saving and loading the player record, with the stores the game uses.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "framework/data/player_data.h"
#include "framework/data/save_extension.h"
#include "platform/storage/memory_preferences.h"
#include "platform/storage/sqlite_preferences.h"

namespace {

// A record the size of a well-played farm: 40 beds, every upgrade, three zones.
Velbrook::PlayerData BigRecord() {
  Velbrook::PlayerData p;
  // The bed list is optional and starts out absent, so it has to be created before the loop can
  // push into it.
  p.GardenBedDatas.emplace();
  for (int i = 0; i < 40; ++i) {
    auto b = std::make_shared<GardenBedData>();
    b->Index = i;
    b->Cost = 100 + i;
    // Every third bed, from index 0, stays unbought: 14 of the 40 (0, 3, ... 39), so the record
    // mixes both states.
    b->IsBought = i % 3 != 0;
    p.GardenBedDatas->push_back(b);
  }
  p.boughtGardens = std::vector<int>{5, 4, 3, 2, 1};
  // The loop walks the addresses of the fields, so each assignment fills the record itself, and
  // each field gets an UpgradeData of its own.
  for (auto* u : {&p.countUpgradeData, &p.stackUpgradeData, &p.efficentUpgradeData, &p.cloudSpaceUpgradeData,
                  &p.waterAmountUpgradeData, &p.waterGainUpgradeData})
    *u = std::make_shared<UpgradeData>(UpgradeData{100, 3, 10, 1.2f});
  p.waterWorkerZoneData = std::vector<std::shared_ptr<WaterWorkerZoneData>>{std::make_shared<WaterWorkerZoneData>(),
                                                                            std::make_shared<WaterWorkerZoneData>(),
                                                                            std::make_shared<WaterWorkerZoneData>()};
  return p;
}

void BM_SaveToMemory(benchmark::State& state) {
  platform::MemoryPreferences prefs;
  // Save is given no store and works through the current one. That is a pointer to this local, so
  // it is cleared before the function returns.
  platform::Preferences::SetCurrent(&prefs);
  auto record = BigRecord();
  for (auto _ : state) Velbrook::SaveExtension::Save(record, "saveKey");
  state.SetLabel(std::to_string(prefs.GetString("saveKey").size()) + " bytes of text");
  platform::Preferences::SetCurrent(nullptr);
}
BENCHMARK(BM_SaveToMemory);

void BM_SaveToSqlite(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "cloudacre-bench";
  std::filesystem::create_directories(dir);
  // A database left by an interrupted run would otherwise be reopened with its old contents.
  std::filesystem::remove(dir / "prefs.sqlite3");
  {
    // The inner scope destroys the store before its directory is deleted below.
    platform::SqlitePreferences prefs(dir / "prefs.sqlite3");
    platform::Preferences::SetCurrent(&prefs);
    auto record = BigRecord();
    for (auto _ : state) Velbrook::SaveExtension::Save(record, "saveKey");
    platform::Preferences::SetCurrent(nullptr);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveToSqlite);

void BM_Load(benchmark::State& state) {
  platform::MemoryPreferences prefs;
  platform::Preferences::SetCurrent(&prefs);
  // Saved once ahead of the loop, so the timing covers loading alone.
  Velbrook::SaveExtension::Save(BigRecord(), "saveKey");
  for (auto _ : state) {
    // A fresh record for each pass keeps one load from filling in what the last one left; building
    // and freeing it is timed too.
    Velbrook::PlayerData p;
    benchmark::DoNotOptimize(Velbrook::SaveExtension::TryLoad("saveKey", p, nullptr));
  }
  platform::Preferences::SetCurrent(nullptr);
}
BENCHMARK(BM_Load);

}  // namespace

BENCHMARK_MAIN();
