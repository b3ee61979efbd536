/*
 * Turns the level into the flask's refill rate, using the same formula at start-up and at a
 * purchase. LevelUp updates the live flask before the base class raises the level, then stores the
 * record and saves.
 */
#include "upgrades/water_gain_upgrade.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/game_system.h"
#include "player/water_flask_system.h"

void WaterGainUpgrade::Init() {
  gainPerSec = GainAtLevel(upgradeData->level);
  Upgrade::Init();
}

void WaterGainUpgrade::LevelUp(Velbrook::GameSystem* upgradeSystem) {
  WaterFlaskSystem* flask = upgradeSystem->game->WaterFlaskSystem;
  // The refill of the level bought (the level itself rises in the base level-up below).
  const int next = upgradeData->level < upgradeData->maxLevel ? upgradeData->level + 1 : upgradeData->level;
  // Going from level 2 to 3 gives 2 + 1.5 = 3.5 per second, so 0.35 per refill tick.
  gainPerSec = GainAtLevel(next);
  flask->amountInOneRefill = gainPerSec / 10;

  Upgrade::LevelUp(upgradeSystem);
  upgradeSystem->player->waterGainUpgradeData = upgradeData;
  Velbrook::Bootstrap::SaveGame();
}
