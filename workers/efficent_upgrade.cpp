/*
 * Turns the upgrade level into a swing speed percentage, and on a purchase hands the new
 * percentage to the workers, then saves.
 */
#include "workers/efficent_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/game_system.h"
#include "workers/worker_component.h"

void EfficentUpgrade::Init() {
  // Level 1 gives 100, level 3 gives 140.
  attackSpeedPercent = 80 + 20 * upgradeData->level;
  analyticsName = "upgrade_worker_efficiency_lvl";
  Upgrade::Init();
}

void EfficentUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  attackSpeedPercent += 20;
  // Workers get the new total, such as 140, not the step of 20.
  for (const platform::Ref<WorkerComponent>& ref : upgradeSystem->game->Workers)
    if (WorkerComponent* worker = ref.Get()) worker->IncreaseAttackSpeed(attackSpeedPercent);
  Upgrade::LevelUp(upgradeSystem);
  upgradeSystem->player->efficentUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
