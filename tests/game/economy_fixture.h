// A small farm for the economy tests: the cloud, the flask, input and money of the player tests,
// plus the barn with its money blocks, the flask's upgrade zone with the three water upgrades, the
// workers' zone with the worker upgrades, and the hold-to-open rings.
//
// Places: the cloud starts at the origin, touching nothing; the flask stands at (20, 0, 0), the
// barn at (-20, 0, 0), the flask upgrade zone at (20, 0, 20) and the workers zone at (0, 0, 20).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/data/save_extension.h"
#include "framework/signals/signals.h"
#include "framework/states/game_state_component.h"
#include "framework/utils/collision_listener.h"
#include "game/player_fixture.h"
#include "money/money_barn.h"
#include "money/money_block.h"
#include "money/money_block_element.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/image.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "tutorial/tutorial_finger.h"
#include "upgrades/open_upgrades_system.h"
#include "upgrades/upgrade_ui_refs.h"
#include "upgrades/water_flask_upgrade_system.h"
#include "upgrades/water_flask_upgrade_zone.h"
#include "workers/worker_backpack.h"
#include "workers/worker_component.h"
#include "workers/worker_scythe.h"
#include "workers/worker_upgrade_system.h"
#include "workers/workers_zone_component.h"

namespace economy_testing {

using player_testing::kFrame;

inline ::testing::AssertionResult Near(platform::Vector3 a, platform::Vector3 b, float tolerance = 1e-4f) {
  if (platform::Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Sets the tutorial flag at init, as the garden start-up does from the preferences store.
struct TutorialFlagSystem : Velbrook::GameSystem {
  CLOUDACRE_SYSTEM(TutorialFlagSystem)
  bool completed = true;
  void OnInit() override { game->completedTutorial = completed; }
};

// One row of an upgrade panel: a button, a price and a level label, a tutorial finger.
struct Row {
  UpgradeUiRefs* refs = nullptr;
  platform::Button* button = nullptr;
  platform::TextLabel* cost = nullptr;
  platform::TextLabel* level = nullptr;
  TutorialFinger* finger = nullptr;
  bool Pressable() const { return button->interactable; }
  bool FingerShown() const { return finger->gameObject()->activeSelf(); }
};

inline Row MakeRow(platform::Scene& sc, platform::GameObject* panel, const std::string& name, bool withFinger = true) {
  Row r;
  auto* go = sc.CreateObject(name, panel);
  r.refs = &go->AddComponent<UpgradeUiRefs>();
  r.button = &sc.CreateObject("Button", go)->AddComponent<platform::Button>();
  r.cost = &sc.CreateObject("Cost", go)->AddComponent<platform::TextLabel>();
  r.level = &sc.CreateObject("Level", go)->AddComponent<platform::TextLabel>();
  if (withFinger) r.finger = &sc.CreateObject("Finger", go)->AddComponent<TutorialFinger>();
  r.refs->button = r.button;
  r.refs->costText = r.cost;
  r.refs->levelText = r.level;
  r.refs->tutorialFinger = r.finger;
  return r;
}

// A money block with one piece per local offset; the last offset is the last-listed piece.
inline platform::Template MoneyBlockTemplate(std::vector<platform::Vector3> offsets) {
  return {"MoneyBlock", [offsets](platform::GameObject& root) {
            auto& block = root.AddComponent<MoneyBlock>();
            for (std::size_t i = 0; i < offsets.size(); ++i) {
              auto* piece = root.scene().CreateObject("Piece" + std::to_string(i), &root);
              piece->transform().SetLocalPosition(offsets[i]);
              piece->transform().SetLocalEulerAngles({0, 10.0f * static_cast<float>(i), 0});
              block.moneyElements.push_back(&piece->AddComponent<MoneyBlockElement>());
            }
          }};
}

struct EconomyOptions {
  bool tutorialDone = true;
  int money = 1000;  // the balance of a fresh record
  // Starting records of the upgrades (cost, level, maximum, factor).
  UpgradeData cloud{100, 1, 10, 1.2f};
  UpgradeData gain{50, 1, 10, 1.5f};
  UpgradeData amount{60, 1, 10, 1.5f};
  UpgradeData count{80, 0, 10, 1.5f};
  UpgradeData efficiency{70, 1, 10, 1.5f};
  UpgradeData stack{90, 1, 10, 1.5f};
  // Money blocks: the local offset of each piece; barn slots per layer.
  std::vector<platform::Vector3> pieces{{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}};
  int slots = 3;
  // Block slots of a hired worker's backpack.
  int backpackSlots = 100;
  // Places a worker in the scene before the start (one the hiring system adopts).
  bool workerInScene = false;
  // Writes a saved player record before the start (a relaunch).
  std::function<void(Velbrook::PlayerData&)> saved{};
};

class EconomyScene {
 public:
  static constexpr platform::Vector3 kBarn{-20, 0, 0};
  static constexpr platform::Vector3 kFlaskZone{20, 0, 20};
  static constexpr platform::Vector3 kWorkersZone{0, 0, 20};
  static constexpr platform::Vector3 kNowhere{0, 0, 0};

  player_testing::CloudScene base;
  platform::Scene& sc;
  platform::GameObject* panel = nullptr;  // the worker upgrades panel (hidden until opened)

  TutorialFlagSystem* flag = nullptr;
  WaterFlaskUpgradeSystem* water = nullptr;
  WaterFlaskUpgradeZone* flaskZone = nullptr;
  platform::TextLabel* flaskZonePrice = nullptr;
  platform::Image* flaskRing = nullptr;
  platform::ParticleSystem* flaskZoneBurst = nullptr;
  Row cloudRow, gainRow, amountRow;

  OpenUpgradesSystem* open = nullptr;

  WorkerUpgradeSystem* workers = nullptr;
  WorkersZoneComponent* workersZone = nullptr;
  platform::Image* workersRing = nullptr;
  platform::GameObject* sellPoint = nullptr;
  Row countRow, efficiencyRow, stackRow;
  WorkerComponent* placedWorker = nullptr;

  MoneyBarn* barn = nullptr;
  std::vector<platform::GameObject*> slots;

  int vibrations = 0, ticks = 0;

  explicit EconomyScene(EconomyOptions o = {}) : base(), sc(base.s.engine.scene), options_(std::move(o)) {
    if (options_.saved) {
      Velbrook::PlayerData record;
      options_.saved(record);
      Velbrook::SaveExtension::Save(record, "saveKey");
    }
    auto& state = *base.setup->gameObject()->parent()->GetComponent<Velbrook::GameStateComponent>();
    panel = base.input->workerUpgradesPanel;
    panel->SetActive(false);

    flag = &base.s.System<TutorialFlagSystem>(state);
    flag->completed = options_.tutorialDone;

    // The water side: the zone beside the flask and the three rows of its controls.
    auto* zoneGo = sc.CreateObject("FlaskUpgradeZone", base.s.root);
    zoneGo->transform().SetPosition(kFlaskZone);
    Trigger(zoneGo);
    flaskZone = &zoneGo->AddComponent<WaterFlaskUpgradeZone>();
    flaskRing = &sc.CreateObject("Ring", zoneGo)->AddComponent<platform::Image>("ring", platform::Vector2{2, 2});
    flaskRing->SetFillAmount(0);
    flaskZone->fillImage = flaskRing;
    flaskZonePrice = &sc.CreateObject("Price", zoneGo)->AddComponent<platform::TextLabel>();
    flaskZone->costText = flaskZonePrice;
    flaskZoneBurst = &sc.CreateObject("Burst", zoneGo)->AddComponent<platform::ParticleSystem>();
    flaskZoneBurst->settings.loop = false;  // a burst: every Play counts
    flaskZoneBurst->settings.duration = 0;
    flaskZone->upgradePs = flaskZoneBurst;
    auto* waterPanel = sc.CreateObject("WaterPanel", base.s.root);
    cloudRow = MakeRow(sc, waterPanel, "Cloud");
    gainRow = MakeRow(sc, waterPanel, "Gain");
    amountRow = MakeRow(sc, waterPanel, "Amount");

    water = &base.s.System<WaterFlaskUpgradeSystem>(state);
    water->waterFlaskUpgradeZone = flaskZone;
    Setup(water->cloudSpaceUpgrade, cloudRow, options_.cloud);
    Setup(water->waterGainUpgrade, gainRow, options_.gain);
    Setup(water->waterAmountUpgrade, amountRow, options_.amount);

    // The workers' side: the zone, the sell point and the panel's three rows.
    auto* workersGo = sc.CreateObject("WorkersZone", base.s.root);
    workersGo->transform().SetPosition(kWorkersZone);
    Trigger(workersGo);
    workersZone = &workersGo->AddComponent<WorkersZoneComponent>();
    workersRing = &sc.CreateObject("Ring", workersGo)->AddComponent<platform::Image>("ring", platform::Vector2{2, 2});
    workersRing->SetFillAmount(0);
    workersZone->fillImage = workersRing;
    sellPoint = sc.CreateObject("SellPoint", base.s.root);
    sellPoint->transform().SetPosition(kBarn + platform::Vector3{0, 0, 4});
    countRow = MakeRow(sc, panel, "Count");
    efficiencyRow = MakeRow(sc, panel, "Efficiency");
    stackRow = MakeRow(sc, panel, "Stack");

    workers = &base.s.System<WorkerUpgradeSystem>(state);
    workers->workerPrefab = WorkerTemplate(options_.backpackSlots);
    workers->workersZoneComponent = workersZone;
    workers->sellPosition = sellPoint;
    Setup(workers->countUpgrade, countRow, options_.count);
    Setup(workers->efficentUpgrade, efficiencyRow, options_.efficiency);
    Setup(workers->stackUpgrade, stackRow, options_.stack);

    if (options_.workerInScene) {
      placedWorker =
          sc.Instantiate(WorkerTemplate(options_.backpackSlots), base.s.root)->GetComponent<WorkerComponent>();
      placedWorker->transform().SetPosition({5, 0, 5});
    }

    open = &base.s.System<OpenUpgradesSystem>(state);
    open->WorkersUpgradePanel = panel;
    open->workersZoneFillImage = workersRing;

    // The barn: a trigger zone, its slots and the block template.
    auto* barnGo = sc.CreateObject("Barn", base.s.root);
    barnGo->transform().SetPosition(kBarn);
    Trigger(barnGo);
    barn = &barnGo->AddComponent<MoneyBarn>();
    barn->moneyPrefab = MoneyBlockTemplate(options_.pieces);
    for (int i = 0; i < options_.slots; ++i) {
      auto* slot = sc.CreateObject("Slot" + std::to_string(i), barnGo);
      slot->transform().SetLocalPosition({-1.0f + 1.0f * static_cast<float>(i), 0.5f, 1.5f});
      slot->transform().SetLocalEulerAngles({0, 15.0f * static_cast<float>(i), 0});
      slots.push_back(slot);
      barn->spawnPositions.push_back(slot);
    }
    base.s.bootstrap->GamePreStartEvent.Subscribe([this] {
      if (!options_.saved) Player().Money = options_.money;
    });
  }

  ~EconomyScene() {
    platform::Signals::Get<VibrationSignal>().UnsubscribeOwner(this);
    platform::Signals::Get<TickVibrationSignal>().UnsubscribeOwner(this);
  }

  void Start() {
    platform::Signals::Get<VibrationSignal>().Subscribe([this] { ++vibrations; }, this);
    platform::Signals::Get<TickVibrationSignal>().Subscribe([this] { ++ticks; }, this);
    base.Start();
  }

  void Frames(int n) { base.Frames(n); }
  void Seconds(float s) { base.Seconds(s); }
  template <class F>
  int FramesUntil(F&& done, int limit = 3000) {
    int n = 0;
    while (!done() && n < limit) {
      base.Frames(1);
      ++n;
    }
    return n;
  }
  // Moves the cloud and runs the frame whose physics step reports the contact.
  void CloudAt(platform::Vector3 p) {
    base.cloud->transform().SetPosition(p);
    Frames(1);
  }

  Velbrook::PlayerData& Player() { return base.Player(); }
  Velbrook::GameData& Game() { return base.Game(); }
  platform::MemoryAnalytics& Analytics() { return base.s.analytics; }
  PlayerComponent* Cloud() const { return base.cloud; }
  WaterFlaskSystem* Flask() const { return base.flaskSystem; }

  int ShownBlocks() const {
    int n = 0;
    for (MoneyBlock* b : barn->moneyBlocksPool->pooledObjects) n += b->gameObject()->activeInHierarchy() ? 1 : 0;
    return n;
  }

  // A hired worker: the component, its animator and upgrade effect, a backpack and a scythe.
  static platform::Template WorkerTemplate(int backpackSlots = 100) {
    return {"Worker", [backpackSlots](platform::GameObject& root) {
              auto& worker = root.AddComponent<WorkerComponent>();
              root.AddComponent<platform::Animator>();
              worker.movement.moveSpeed = 3;
              worker.upgradePs =
                  &root.scene().CreateObject("UpgradeBurst", &root)->AddComponent<platform::ParticleSystem>();
              worker.upgradePs->settings.loop = false;  // a burst: every Play counts
              worker.upgradePs->settings.duration = 0;
              auto& backpack = root.scene().CreateObject("Backpack", &root)->AddComponent<WorkerBackpack>();
              backpack.maxBlocks = backpackSlots;
              worker.workerBackpack = &backpack;
              auto* blade = root.scene().CreateObject("Scythe", &root);
              blade->AddComponent<platform::BoxCollider>().isTrigger = true;
              worker.scythe = &blade->AddComponent<WorkerScythe>();
              worker.scythe->Worker = &worker;
            }};
  }
  // The hired workers, alive ones only.
  std::vector<WorkerComponent*> Workers() {
    std::vector<WorkerComponent*> out;
    for (auto& w : Game().Workers)
      if (w) out.push_back(w.Get());
    return out;
  }

 private:
  static void Trigger(platform::GameObject* go) {
    auto& box = go->AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 4, 4};
    go->AddComponent<Velbrook::CollisionListener>();
  }
  static void Setup(Upgrade& u, const Row& row, const UpgradeData& start) {
    u.upgradeUiRefs = row.refs;
    *u.upgradeData = start;
  }
  EconomyOptions options_;
};

}  // namespace economy_testing
