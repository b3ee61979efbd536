// Frame cost of the farm, headless: the default farm and farms with more beds per field (a rich
// player buys everything), and the default farm played by the autopilot for a whole hour.
//
// The per-size frames are measured with the cloud flying a circle over the farm: the autopilot
// buys everything in the warm-up minute and then steps aside, since its path planning (a grid
// over the whole farm, twice a second) would otherwise be most of what a big farm's frame costs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/autopilot.h"
#include "bench/bench_stores.h"
#include "framework/bootstrap/bootstrap.h"
#include "level/farm_builder.h"
#include "level/level_data.h"
#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/time/time.h"

namespace {

constexpr float kFrame = 1.0f / 60;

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

// CPU time of this thread: what the frames cost, whatever else the machine runs meanwhile.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Frames of the hour's first and last minute, in functions of their own so that a profiler can
// look at either alone (valgrind --tool=callgrind --toggle-collect='*LastMinuteFrame*'; with perf,
// the samples whose stack holds the function: the barrier after the call keeps it on the stack).
// CLOUDACRE_BENCH_MINUTE=N sends the frames of minute N (from 1) through LastMinuteFrame instead.
[[gnu::noipa]] void FirstMinuteFrame(platform::Engine& engine) {
  engine.Frame(kFrame);
  benchmark::ClobberMemory();
}
[[gnu::noipa]] void LastMinuteFrame(platform::Engine& engine) {
  engine.Frame(kFrame);
  benchmark::ClobberMemory();
}

// Steers the cloud around a circle of the given radius, through the joystick.
class Circler : public platform::Component {
 public:
  Circler(platform::Joystick* stick, float radius, float speed) : stick_(stick), turn_(speed / radius) {}
  void Start() override { stick_->SetScripted(true); }
  void Update() override {
    angle_ += turn_ * platform::Time::deltaTime();
    stick_->SetScriptedAxes(std::cos(angle_), std::sin(angle_));
  }
  int ExecutionOrder() const override { return -200; }

 private:
  platform::Joystick* stick_;
  float turn_;
  float angle_ = 0;
};

// One frame of a farm `range(0)` times the default size, after a minute of rich play.
void BM_FarmFrame(benchmark::State& state) {
  bench::BenchStores stores;
  stores.prefs.SetInt("Tutorial", 1);
  platform::Random::Seed(7);
  level::LevelData data = Farm(static_cast<int>(state.range(0)));
  double beds = 0;
  {
    platform::Engine engine;
    level::Level assets;
    level::Farm farm = level::BuildFarm(engine.scene, assets, data);
    platform::GameObject* pilot = engine.scene.CreateObject("Autopilot");
    pilot->AddComponent<app::Autopilot>(farm.spine.joystick);
    engine.Frame(kFrame);                                          // the start-up runs in the first frame
    Velbrook::Bootstrap::Instance->PlayerData()->Money = 1000000;  // a rich farm: everything gets bought
    for (int i = 0; i < 60 * 60; ++i) engine.Frame(kFrame);
    engine.scene.Destroy(pilot);
    const float radius = 0.3f * std::min(data.boundsMax.x - data.boundsMin.x, data.boundsMax.y - data.boundsMin.y);
    engine.scene.CreateObject("Circler")->AddComponent<Circler>(farm.spine.joystick, radius,
                                                                0.8f * data.cloudMoveSpeed);
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    for (auto _ : state) engine.Frame(kFrame);
    beds = static_cast<double>(Velbrook::Bootstrap::Instance->GameData()->GardenBedComponents.size());
    state.counters["beds"] = beds;
    state.counters["bought"] = Velbrook::Bootstrap::Instance->PlayerData()->totalBoughtGardens;
  }
  // Seconds per bed and frame: flat when the frame is linear in the farm.
  state.counters["per_bed"] = benchmark::Counter(beds * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FarmFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The default farm from a new game, played by the autopilot for an hour of game time: one
// iteration is one frame. The counters give the first minute, the dearest later minute and their
// ratio (thread CPU time, microseconds per frame); every minute's figure goes to stderr.
void BM_FarmHour(benchmark::State& state) {
  bench::BenchStores stores;
  stores.prefs.SetInt("Tutorial", 1);
  platform::Random::Seed(1);
  level::LevelData data = Farm(1);
  constexpr int kMinute = 60 * 60;
  std::vector<double> minutes;
  minutes.reserve(64);
  {
    platform::Engine engine;
    level::Level assets;
    level::Farm farm = level::BuildFarm(engine.scene, assets, data);
    engine.scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
    engine.Frame(kFrame);  // the start-up
    int saveEvents = 0;
    Velbrook::Bootstrap::Instance->SaveEvent.Subscribe([&saveEvents] { ++saveEvents; });
    const long writesBefore = stores.prefs.saveWrites;
    int frame = 0;
    double minuteStart = ThreadSeconds();
    int lastMinute = static_cast<int>(state.max_iterations) - kMinute;
    if (const char* m = std::getenv("CLOUDACRE_BENCH_MINUTE"); m && std::atoi(m) > 1)
      lastMinute = (std::atoi(m) - 1) * kMinute;
    for (auto _ : state) {
      if (frame < kMinute)
        FirstMinuteFrame(engine);
      else if (frame >= lastMinute && frame < lastMinute + kMinute)
        LastMinuteFrame(engine);
      else
        engine.Frame(kFrame);
      if (++frame % kMinute == 0) {
        const double now = ThreadSeconds();
        minutes.push_back((now - minuteStart) / kMinute * 1e6);
        minuteStart = ThreadSeconds();
      }
    }
    state.counters["beds_bought"] = Velbrook::Bootstrap::Instance->PlayerData()->totalBoughtGardens;
    state.counters["save_events"] = saveEvents;
    state.counters["writes"] = static_cast<double>(stores.prefs.saveWrites - writesBefore);
  }
  if (minutes.empty()) return;
  const double first = minutes.front();
  const double worst = minutes.size() > 1 ? *std::max_element(minutes.begin() + 1, minutes.end()) : first;
  state.counters["first_minute_us"] = first;
  state.counters["worst_later_minute_us"] = worst;
  state.counters["worst_over_first"] = worst / first;
  std::fprintf(stderr, "farm hour, microseconds per frame by minute:");
  for (double m : minutes) std::fprintf(stderr, " %.2f", m);
  std::fprintf(stderr, "\n");
}
BENCHMARK(BM_FarmHour)->Iterations(60 * 60 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
