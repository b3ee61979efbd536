// WorkerUpgradeSystem: owns the three worker upgrades (count, efficiency, capacity), restores the
// hired workers at start-up, hires new ones around the workers' zone, keeps the panel's buttons
// enabled or disabled every frame and applies a purchase when a button is pressed.
#pragma once

#include <vector>

#include "framework/states/game_system.h"
#include "platform/core/event.h"
#include "platform/scene/scene.h"
#include "workers/count_upgrade.h"
#include "workers/efficent_upgrade.h"
#include "workers/stack_upgrade.h"

namespace platform {
class GameObject;
}

class WorkersZoneComponent;

class WorkerUpgradeSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(WorkerUpgradeSystem)

  // Editor-set: the worker template (a WorkerComponent on its root), the workers' zone, the
  // three upgrades' controls and starting records, and the shared sell point.
  platform::Template workerPrefab;
  WorkersZoneComponent* workersZoneComponent = nullptr;
  CountUpgrade countUpgrade;
  EfficentUpgrade efficentUpgrade;
  StackUpgrade stackUpgrade;
  // Built at init: count, efficiency, capacity.
  std::vector<::Upgrade*> upgrades;
  // Invoked after every worker is spawned, the restored ones included (the tutorial listens).
  platform::Event<> onWorkerBought;
  platform::GameObject* sellPosition = nullptr;

  // Where the n-th hired worker has its home, from the zone's middle: a place of its own in two
  // rows just behind the zone's icon (so idle workers stand side by side, never inside each other,
  // and their blades rest clear of the icon), plus a small random offset of at most kSpawnJitter
  // in x and z.
  static platform::Vector3 HomeOffset(int n, float randomX, float randomZ);
  static constexpr float kSpawnJitter = 0.12f;

  // Listens to HarvestableBedsSignal for the workers it lists: the idle ones look for a bed again
  // (from the scene's load on, so the garden start-up's restore is heard too).
  void Awake() override;
  void OnInit() override;
  // The button rules.
  void OnUpdate() override;

  // Hires one worker around the zone.
  void SpawnWorker();

 private:
  void InitWorkers();
  void InitUpgrades();
  void InitFirstTime();
  void LoadSavedValues();
  // Applies one purchase; bound to the three buttons.
  void Upgrade(::Upgrade* upgrade, WorkerUpgradeSystem* upgradeSystem);
};
