/*
 * Turns the level of the flask size upgrade into a capacity. Init derives it from the stored
 * level, while LevelUp raises the live flask directly, so both agree only as long as a purchase
 * adds exactly one level.
 */
#include "upgrades/water_amount_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/game_system.h"
#include "player/water_flask_system.h"

void WaterAmountUpgrade::Init() {
  // Level 2 gives 10 and level 3 gives 13, the same step of 3 that a purchase adds.
  maxWaterInFlask = 3 * upgradeData->level + 4;
  Upgrade::Init();
}

void WaterAmountUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  WaterFlaskSystem* flask = upgradeSystem->game->WaterFlaskSystem;
  flask->maximumCapacity += kCapacityPerPurchase;
  maxWaterInFlask = static_cast<int>(flask->maximumCapacity);

  Upgrade::LevelUp(upgradeSystem);
  upgradeSystem->player->waterAmountUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
