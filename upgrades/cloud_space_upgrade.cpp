/*
 * Keeps the cloud's water capacity in step with the upgrade's level. Init() derives it from the
 * level in the record, while LevelUp() applies the next level's capacity to the cloud before the
 * base class takes the money and raises the level. The save comes last.
 */
#include "upgrades/cloud_space_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/game_system.h"
#include "platform/core/math.h"
#include "platform/render/particle_system.h"
#include "player/player_component.h"

void CloudSpaceUpgrade::Init() {
  maxWaterInCloud = CapacityAtLevel(upgradeData->level);
  Upgrade::Init();
}

void CloudSpaceUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  onCloudUpgarded.Invoke();

  PlayerComponent* cloud = upgradeSystem->game->PlayerComponent;
  // The capacity of the level bought (the level itself rises in the base level-up below); the
  // fill fraction is kept: 3 of 5 becomes 4.2 of 7.
  const int next = upgradeData->level < upgradeData->maxLevel ? upgradeData->level + 1 : upgradeData->level;
  // Read before the capacity changes, since the fraction belongs to the old capacity.
  const float fraction = platform::Clamp01(cloud->LoadFraction());
  cloud->WaterCapacityAmount = static_cast<float>(CapacityAtLevel(next));
  cloud->SetWaterAmount(platform::Lerp(0.0f, cloud->WaterCapacityAmount, fraction));
  if (cloud->upgradePs) cloud->upgradePs->Play();
  maxWaterInCloud = static_cast<int>(cloud->WaterCapacityAmount);

  Upgrade::LevelUp(upgradeSystem);
  // The player data is pointed at this record after the base call has changed it, and before the
  // save, so that the new level and cost are in place by then.
  upgradeSystem->player->cloudSpaceUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
