/*
 * Takes the carrying capacity from the upgrade level, and on a purchase passes the new capacity to
 * the workers, then saves.
 */
#include "workers/stack_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/game_system.h"
#include "workers/worker_component.h"

void StackUpgrade::Init() {
  maxStack = upgradeData->level;
  analyticsName = "upgrade_worker_capacity_lvl";
  Upgrade::Init();
}

void StackUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  maxStack += 1;
  // The value counts beds, not blocks: SetMaxStack multiplies by 4, so 3 becomes 12 blocks.
  for (const platform::Ref<WorkerComponent>& ref : upgradeSystem->game->Workers)
    if (WorkerComponent* worker = ref.Get()) worker->SetMaxStack(maxStack);
  Upgrade::LevelUp(upgradeSystem);
  upgradeSystem->player->stackUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
