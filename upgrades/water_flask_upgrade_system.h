// WaterFlaskUpgradeSystem: owns the three water-side upgrades (cloud space, water gain, water
// amount), restores their saved levels, applies their values to the cloud and the flask at
// start-up, wires their buy buttons and decides every frame which buttons can be pressed.
#pragma once

#include <vector>

#include "framework/states/game_system.h"
#include "upgrades/cloud_space_upgrade.h"
#include "upgrades/water_amount_upgrade.h"
#include "upgrades/water_gain_upgrade.h"

class WaterFlaskUpgradeZone;

class WaterFlaskUpgradeSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(WaterFlaskUpgradeSystem)

  // Editor-set: the zone beside the flask; the upgrades' controls and starting records.
  WaterFlaskUpgradeZone* waterFlaskUpgradeZone = nullptr;
  CloudSpaceUpgrade cloudSpaceUpgrade;
  WaterAmountUpgrade waterAmountUpgrade;
  WaterGainUpgrade waterGainUpgrade;
  // Built at init: cloud space, water gain, water amount.
  std::vector<Upgrade*> upgrades;

  void OnInit() override;
  // The button rules.
  void OnUpdate() override;

  // Buys one level of the cloud upgrade on behalf of the zone.
  void UpgradeCloudAmount();

 private:
  void InitFirstTime();
  void LoadSavedValues();
  void InitUpgrades();
  void ShowZonePrice();
};
