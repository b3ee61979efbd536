// Frame cost of the farm, headless: the default farm, and farms with more beds per field.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/autopilot.h"
#include "framework/bootstrap/bootstrap.h"
#include "level/farm_builder.h"
#include "level/level_data.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/storage/memory_preferences.h"

namespace {

level::LevelData Farm(int gridScale) {
  level::LevelData d = level::LoadLevelFile(std::string(CLOUDACRE_SOURCE_ASSETS) + "/levels/farm.json");
  // Bigger farms: every field gets more rows, spread over a larger fenced area.
  if (gridScale > 1) {
    d.boundsMin = {d.boundsMin.x * gridScale, d.boundsMin.y * gridScale};
    d.boundsMax = {d.boundsMax.x * gridScale, d.boundsMax.y * gridScale};
    for (auto& f : d.fields) {
      f.position = f.position * static_cast<float>(gridScale);
      std::vector<platform::Vector2> beds;
      for (int k = 0; k < gridScale; ++k)
        for (auto b : f.beds) beds.push_back({b.x, b.y + k * 7.5f});
      f.beds = beds;
      f.buyGardensToOpen = 0;
    }
  }
  return d;
}

void BM_FarmFrame(benchmark::State& state) {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  platform::Preferences::SetCurrent(&prefs);
  platform::Analytics::SetCurrent(&analytics);
  platform::Haptics::SetCurrent(&haptics);
  prefs.SetInt("Tutorial", 1);
  platform::Random::Seed(7);
  platform::Log::SetQuiet(true);
  level::LevelData data = Farm(static_cast<int>(state.range(0)));
  {
    platform::Engine engine;
    level::Level assets;
    level::Farm farm = level::BuildFarm(engine.scene, assets, data);
    engine.scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
    engine.Frame(1.0f / 60);  // the start-up runs in the first frame
    Velbrook::Bootstrap::Instance->PlayerData()->Money = 1000000;  // a rich farm: everything gets bought
    for (int i = 0; i < 60 * 60; ++i) engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.counters["beds"] = static_cast<double>(Velbrook::Bootstrap::Instance->GameData()->GardenBedComponents.size());
    state.counters["bought"] = Velbrook::Bootstrap::Instance->PlayerData()->totalBoughtGardens;
  }
  platform::Haptics::SetCurrent(nullptr);
  platform::Analytics::SetCurrent(nullptr);
  platform::Preferences::SetCurrent(nullptr);
}
BENCHMARK(BM_FarmFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
