#include "upgrades/water_gain_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/game_system.h"
#include "player/water_flask_system.h"

void WaterGainUpgrade::Init() {
  gainPerSec = static_cast<float>(upgradeData->level - 1) + 1.5f;
  Upgrade::Init();
}

void WaterGainUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  WaterFlaskSystem* flask = upgradeSystem->game->WaterFlaskSystem;
  flask->amountInOneRefill += kRefillPerPurchase;
  gainPerSec = flask->amountInOneRefill * 10;

  Upgrade::LevelUp(upgradeSystem);
  upgradeSystem->player->waterGainUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
