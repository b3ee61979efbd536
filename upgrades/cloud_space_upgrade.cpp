#include "upgrades/cloud_space_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/game_system.h"
#include "platform/core/math.h"
#include "platform/render/particle_system.h"
#include "player/player_component.h"

void CloudSpaceUpgrade::Init() {
  maxWaterInCloud = 2 * upgradeData->level + 3;
  Upgrade::Init();
}

void CloudSpaceUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  onCloudUpgarded.Invoke();

  PlayerComponent* cloud = upgradeSystem->game->PlayerComponent;
  // The fill fraction is kept: 3 of 5 becomes 4.5 of 7.5.
  const float fraction = platform::Clamp01(cloud->LoadFraction());
  cloud->WaterCapacityAmount += kCapacityPerPurchase;
  cloud->SetWaterAmount(platform::Lerp(0.0f, cloud->WaterCapacityAmount, fraction));
  if (cloud->upgradePs) cloud->upgradePs->Play();
  maxWaterInCloud = static_cast<int>(cloud->WaterCapacityAmount);

  Upgrade::LevelUp(upgradeSystem);
  upgradeSystem->player->cloudSpaceUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
