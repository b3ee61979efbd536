/*
 * Takes the worker count from the upgrade level, and on a purchase hires a worker, then saves.
 */
#include "workers/count_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "workers/worker_upgrade_system.h"

void CountUpgrade::Init() {
  workersCount = upgradeData->level;
  analyticsName = "upgrade_worker_quantity_lvl";
  Upgrade::Init();
}

void CountUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  workersCount += 1;
  // With another kind of system the cast gives null and nobody is hired.
  if (auto* hiring = dynamic_cast<WorkerUpgradeSystem*>(upgradeSystem)) hiring->SpawnWorker();
  Upgrade::LevelUp(upgradeSystem);
  upgradeSystem->player->countUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
