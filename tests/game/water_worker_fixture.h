// Small farms for the water worker tests: the garden test farm (garden_fixture.h) with the money
// system (which saves at every SpendMoneySignal), water worker zones built like the game's (a
// trigger with its relay, the ring, the three views and their labels under the zone's whole
// display) and the water worker template (its animator, its refill bar on a canvas, its effects).
//
// Places: field f lies at z = 30 f, its beds at x = 0, 6, 12, ... (or the field's spacing); zone i
// stands at (-10, 0, -10 - 10 i) unless the test places it; the cloud waits at (-100, 1, -100).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/signals/signals.h"
#include "framework/states/game_state_component.h"
#include "game/garden_fixture.h"
#include "money/money_system.h"
#include "money/ui_money.h"
#include "platform/render/animator.h"
#include "platform/render/canvas.h"
#include "platform/scene/game_object.h"
#include "waterworkers/water_worker_component.h"
#include "waterworkers/water_worker_zone.h"

namespace water_test {

using garden_test::kFrame;
using platform::Vector3;

struct WorkerLook {
  int beds = 3;  // maxGardensToWater
  float reloadTime = 3;
  float speed = 6;       // moveSpeedDef
  int bedsPerLevel = 1;  // maxGardensGainPerLevel
  float reloadDecrease = 0.5f;
};

// The water worker template: root (WaterWorkerComponent, Animator), "RefillBar" (Canvas, a fill
// image; hidden), "Drops" and "UpgradeFx" effects.
inline platform::Template WaterWorkerTemplate(WorkerLook look = {}) {
  return {"WaterWorker", [look](platform::GameObject& root) {
            platform::Scene& sc = root.scene();
            auto& worker = root.AddComponent<WaterWorkerComponent>();
            worker.animator = &root.AddComponent<platform::Animator>();
            worker.maxGardensToWater = look.beds;
            worker.reloadTime = look.reloadTime;
            worker.moveSpeedDef = look.speed;
            worker.maxGardensGainPerLevel = look.bedsPerLevel;
            worker.reloadDecrasePerLevel = look.reloadDecrease;
            platform::GameObject* bar = sc.CreateObject("RefillBar", &root);
            worker.canvas = &bar->AddComponent<platform::Canvas>();
            worker.canvas->renderMode = platform::Canvas::RenderMode::WorldSpace;
            worker.fillImage = &sc.CreateObject("Fill", bar)->AddComponent<platform::Image>();
            bar->SetActive(false);
            worker.wateringPs = &sc.CreateObject("Drops", &root)->AddComponent<platform::ParticleSystem>();
            worker.upgradePs = &sc.CreateObject("UpgradeFx", &root)->AddComponent<platform::ParticleSystem>();
            worker.upgradePs->settings.loop = false;  // a burst: every Play counts
            worker.upgradePs->settings.duration = 0;
          }};
}

struct ZoneSpec {
  int cost = 100;
  int gardensToOpen = 0;
  int maxLevel = 5;
  Vector3 at{0, 0, 0};  // (0, 0, 0): the zone's default place
};

// A zone and the parts of it the tests look at.
struct Zone {
  WaterWorkerZone* zone = nullptr;
  platform::Image* ring = nullptr;
  platform::TextLabel* cost = nullptr;
  platform::TextLabel* bedsToGo = nullptr;
  platform::TextLabel* bedsToGoWords = nullptr;
  platform::TextLabel* upgradeCost = nullptr;
  platform::GameObject* global = nullptr;
  platform::GameObject* closed = nullptr;
  platform::GameObject* buy = nullptr;
  platform::GameObject* upgrade = nullptr;

  Vector3 at() const { return zone->transform().position(); }
  WaterWorkerZoneData& data() const { return *zone->data; }
  // What the player sees: the whole display and which view in it.
  bool Hidden() const { return !global->activeInHierarchy(); }
  bool ClosedShown() const { return closed->activeInHierarchy(); }
  bool BuyShown() const { return buy->activeInHierarchy(); }
  bool UpgradeShown() const { return upgrade->activeInHierarchy(); }
};

struct FarmOptions {
  std::vector<garden_test::FieldSpec> fields{{.beds = 6}};
  std::vector<ZoneSpec> zones{{}};
  WorkerLook look{};
  garden_test::LevelOptions level{};
  // The money system saves the game at every SpendMoneySignal, as in the game.
  bool withMoneySystem = true;
};

// Counts the zones' signals while it lives.
struct ZoneSignals {
  int vibrations = 0, coins = 0, spends = 0;
  Vector3 lastCoin{};
  ZoneSignals() {
    platform::Signals::Get<VibrationSignal>().Subscribe([this] { ++vibrations; }, this);
    platform::Signals::Get<CoinTransitionSignal>().Subscribe(
        [this](Vector3 p) {
          ++coins;
          lastCoin = p;
        },
        this);
    platform::Signals::Get<SpendMoneySignal>().Subscribe([this](int) { ++spends; }, this);
  }
  ~ZoneSignals() {
    platform::Signals::Get<VibrationSignal>().UnsubscribeOwner(this);
    platform::Signals::Get<CoinTransitionSignal>().UnsubscribeOwner(this);
    platform::Signals::Get<SpendMoneySignal>().UnsubscribeOwner(this);
  }
};

// One launch of a water worker farm on `device` (keep the device to launch again).
class WaterFarm {
 private:
  garden_test::Device& device_;

 public:
  garden_test::GardenLevel level;
  std::vector<Zone> zones;
  MoneySystem* money = nullptr;

  explicit WaterFarm(garden_test::Device& device, FarmOptions o = {})
      : device_(device), level(device, o.fields, o.level) {
    platform::Scene& sc = level.engine.scene;
    if (o.withMoneySystem) {
      // The money system: its label pool hangs under a money icon.
      platform::GameObject* state = level.init->gameObject()->parent();
      money = &sc.CreateObject("Money", state)->AddComponent<MoneySystem>();
      money->moneyScreenPos = &sc.CreateObject("MoneyIcon")->AddComponent<platform::Image>();
      money->uiMoneyPrefab = {"UIMoney", [](platform::GameObject& go) {
                                auto& m = go.AddComponent<UIMoney>();
                                m.text = &go.AddComponent<platform::TextLabel>();
                              }};
      money->timeToSave = 1000;
    }
    const platform::Template worker = WaterWorkerTemplate(o.look);
    for (std::size_t i = 0; i < o.zones.size(); ++i) {
      const ZoneSpec& spec = o.zones[i];
      const Vector3 at = spec.at == Vector3{} ? Vector3{-10, 0, -10.0f - 10.0f * static_cast<float>(i)} : spec.at;
      zones.push_back(BuildZone(sc, static_cast<int>(i), at, spec, worker));
    }
  }

  // The first frame: the zones start, then Bootstrap starts the game (the garden start-up inits
  // the zones).
  void Start() { level.Start(); }
  void Frames(int n) { level.Frames(n); }
  void Seconds(float s) { level.Seconds(s); }
  template <class F>
  int FramesUntil(F&& done, int limit = 6000) {
    return level.FramesUntil(std::forward<F>(done), limit);
  }

  Velbrook::PlayerData& player() const { return level.player(); }
  Velbrook::GameData& game() const { return level.game(); }
  platform::MemoryAnalytics& analytics() const { return device_.analytics; }

  // The cloud hovers in the zone (the physics step reports the contact in the next frames).
  void CloudInto(const Zone& z) { level.CloudAt(z.at() + Vector3{0, 1, 0}); }
  void CloudAway() { level.CloudAway(); }

  // Buys bed `i` through the cloud (the player must be able to pay it) and flies away.
  void BuyBed(std::size_t i) {
    GardenBedComponent* bed = level.beds.at(i);
    level.CloudOver(bed);
    FramesUntil([&] { return bed->GardenBedData->IsBought; });
    level.CloudAway();
  }
  // Marks beds bought before the start, as a saved game of a later launch would hold them.
  void OwnBeds(int n) {
    for (int i = 0; i < n; ++i) level.beds.at(static_cast<std::size_t>(i))->GardenBedData->IsBought = true;
  }

  // The zone's worker, once it exists.
  WaterWorkerComponent* WorkerOf(const Zone& z) const { return z.zone->waterWorker; }
  std::vector<WaterWorkerComponent*> Workers() const {
    std::vector<WaterWorkerComponent*> out;
    for (const auto& w : game().WaterWorkers)
      if (w) out.push_back(w.Get());
    return out;
  }

 private:
  Zone BuildZone(platform::Scene& sc, int index, Vector3 at, const ZoneSpec& spec, const platform::Template& worker) {
    Zone z;
    platform::GameObject* root = sc.CreateObject("WaterWorkerZone" + std::to_string(index));
    root->transform().SetPosition(at);
    auto& box = root->AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {2.4f, 8, 2.4f};
    root->AddComponent<Velbrook::CollisionListener>();
    z.zone = &root->AddComponent<WaterWorkerZone>();
    z.zone->index = index;
    z.zone->defaultCost = spec.cost;
    z.zone->gardensToOpen = spec.gardensToOpen;
    z.zone->data->maxLevel = spec.maxLevel;
    z.zone->waterWorkerPrefab = worker;
    z.global = sc.CreateObject("View", root);
    z.ring = &sc.CreateObject("Ring", z.global)->AddComponent<platform::Image>();
    z.ring->SetFillAmount(0);
    z.closed = sc.CreateObject("Closed", z.global);
    z.bedsToGo = &sc.CreateObject("BedsToGo", z.closed)->AddComponent<platform::TextLabel>();
    z.bedsToGoWords = &sc.CreateObject("Caption", z.closed)->AddComponent<platform::TextLabel>("more beds");
    z.buy = sc.CreateObject("Buy", z.global);
    z.cost = &sc.CreateObject("Cost", z.buy)->AddComponent<platform::TextLabel>();
    z.upgrade = sc.CreateObject("Upgrade", z.global);
    z.upgradeCost = &sc.CreateObject("UpgradeCost", z.upgrade)->AddComponent<platform::TextLabel>();
    z.zone->fillImage = z.ring;
    z.zone->costText = z.cost;
    z.zone->gardensBeforeUnlock = z.bedsToGo;
    z.zone->gardensBeforeUnlockCaption = z.bedsToGoWords;
    z.zone->upgradeCostText = z.upgradeCost;
    z.zone->globalView = z.global;
    z.zone->closedView = z.closed;
    z.zone->buyView = z.buy;
    z.zone->upgradeView = z.upgrade;
    return z;
  }
};

inline bool Running(const WaterWorkerComponent* w) { return w->animator->GetBool("Running"); }
inline bool WateringPose(const WaterWorkerComponent* w) { return w->animator->GetBool("Watering"); }
inline bool RefillBarShown(const WaterWorkerComponent* w) { return w->canvas->gameObject()->activeSelf(); }
inline float FlatDistance(Vector3 a, Vector3 b) {
  a.y = b.y = 0;
  return Vector3::Distance(a, b);
}

}  // namespace water_test
