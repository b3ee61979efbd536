/*
 * Connects the three water upgrades to the player record, the cloud, the flask and the buy
 * buttons. Start-up stores the starting records once, adopts the saved ones, initialises the
 * upgrades from them and only then copies their values into the game. Afterwards OnUpdate keeps
 * the buttons in step with balance and tutorial, while the zone buys cloud levels through
 * UpgradeCloudAmount.
 */
#include "upgrades/water_flask_upgrade_system.h"

#include <charconv>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/render/button.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "player/player_component.h"
#include "player/water_flask_system.h"
#include "upgrades/water_flask_upgrade_zone.h"

namespace {

constexpr char kCloudAnalytics[] = "upgrade_cloud_capacity_lvl";

}  // namespace

void WaterFlaskUpgradeSystem::OnInit() {
  InitUpgrades();
  // Published after InitUpgrades, so whoever finds the zone through the game data meets upgrades
  // that already use their saved records.
  game->WaterFlaskUpgradeZone = waterFlaskUpgradeZone;
  waterFlaskUpgradeZone->Init(this);
}

void WaterFlaskUpgradeSystem::ShowZonePrice() {
  if (waterFlaskUpgradeZone && waterFlaskUpgradeZone->costText)
    waterFlaskUpgradeZone->costText->SetNumber(cloudSpaceUpgrade.upgradeData->upgradeCost);
}

// Runs once per player record. The flag and the three records are set before SaveGame so that the
// save holds them together.
void WaterFlaskUpgradeSystem::InitFirstTime() {
  if (player->InitWaterUpgrades) return;
  player->InitWaterUpgrades = true;
  player->waterGainUpgradeData = waterGainUpgrade.upgradeData;
  player->cloudSpaceUpgradeData = cloudSpaceUpgrade.upgradeData;
  player->waterAmountUpgradeData = waterAmountUpgrade.upgradeData;
  ShowZonePrice();
  Velbrook::Bootstrap::SaveGame();
}

void WaterFlaskUpgradeSystem::LoadSavedValues() {
  waterGainUpgrade.UseSavedRecord(player->waterGainUpgradeData);
  cloudSpaceUpgrade.UseSavedRecord(player->cloudSpaceUpgradeData);
  waterAmountUpgrade.UseSavedRecord(player->waterAmountUpgradeData);
  ShowZonePrice();
}

void WaterFlaskUpgradeSystem::InitUpgrades() {
  // The order matters: the first run fills the player's records, loading then shares them, and the
  // Init calls below read their levels.
  InitFirstTime();
  LoadSavedValues();

  upgrades.clear();
  // OnUpdate addresses these by position: 0 is cloud space, 1 water gain, 2 water amount.
  upgrades.push_back(&cloudSpaceUpgrade);
  upgrades.push_back(&waterGainUpgrade);
  upgrades.push_back(&waterAmountUpgrade);
  for (Upgrade* u : upgrades) u->Init();

  // Button presses send no analytics event.
  if (cloudSpaceUpgrade.button)
    cloudSpaceUpgrade.button->onClick.Subscribe([this] { cloudSpaceUpgrade.LevelUp(this); }, this);
  if (waterAmountUpgrade.button)
    waterAmountUpgrade.button->onClick.Subscribe([this] { waterAmountUpgrade.LevelUp(this); }, this);
  if (waterGainUpgrade.button)
    waterGainUpgrade.button->onClick.Subscribe([this] { waterGainUpgrade.LevelUp(this); }, this);

  // The cloud's current load is left as it is.
  game->PlayerComponent->WaterCapacityAmount = static_cast<float>(cloudSpaceUpgrade.maxWaterInCloud);
  // The flask takes its gain in tenths of a second's worth: 3.5 per second becomes 0.35 per
  // refill.
  game->WaterFlaskSystem->amountInOneRefill = waterGainUpgrade.gainPerSec / 10;
  game->WaterFlaskSystem->maximumCapacity = static_cast<float>(waterAmountUpgrade.maxWaterInFlask);
}

void WaterFlaskUpgradeSystem::OnUpdate() {
  // The panel's buttons and finger are set again in the first frame someone watches.
  if (!platform::Engine::Watched()) return;
  const bool tutorialDone = game->completedTutorial;
  // Once the tutorial is over the cloud upgrade's finger stays hidden (when it has one).
  if (tutorialDone) upgrades[0]->HideTutorialFinger();

  // A balance equal to the cost is enough, but a maximum level keeps the button off whatever the
  // balance.
  for (Upgrade* u : upgrades)
    if (u->button) u->button->interactable = player->Money >= u->upgradeData->upgradeCost && !u->AtMaximum();

  // During the tutorial only the cloud upgrade can be bought.
  if (!tutorialDone) {
    // Must follow the loop above, which would otherwise switch these two on again for a player
    // with enough money.
    if (upgrades[1]->button) upgrades[1]->button->interactable = false;
    if (upgrades[2]->button) upgrades[2]->button->interactable = false;
  }
}

// Does not test the balance or the maximum level itself; the caller does so just before. The level
// is read after the purchase, so going from 2 to 3 logs "Cloud upgrade level 3" and sends
// "upgrade_cloud_capacity_lvl3".
void WaterFlaskUpgradeSystem::UpgradeCloudAmount() {
  cloudSpaceUpgrade.LevelUp(this);
  const int level = cloudSpaceUpgrade.upgradeData->level;

  char line[48] = "Cloud upgrade level ";
  // Leaves out the terminating zero, so the digits directly follow the space.
  const std::size_t prefix = sizeof "Cloud upgrade level " - 1;
  const char* end = std::to_chars(line + prefix, line + sizeof line, level).ptr;
  platform::Log::Info(std::string_view(line, static_cast<std::size_t>(end - line)));

  char id[96];
  game->Event(Upgrade::AnalyticsId(kCloudAnalytics, level, id));
  if (waterFlaskUpgradeZone && waterFlaskUpgradeZone->upgradePs) waterFlaskUpgradeZone->upgradePs->Play();
  // The purchase raised the price, so the zone's label is written again.
  ShowZonePrice();
}
