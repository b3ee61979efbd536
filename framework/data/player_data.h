// PlayerData: the player's progress, the one record that is saved.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/data/garden_bed_data.h"
#include "framework/data/injectable.h"
#include "framework/data/upgrade_data.h"
#include "framework/data/water_worker_zone_data.h"

namespace Velbrook {

class PlayerData : public IInjectable {
 public:
  int waterWorkersCount = 0;
  int cultureFieldsCount = 0;
  bool VibrationsEnabled = true;
  int SessionCounter = 0;
  bool completedTutorial = false;
  bool InitWorkerUpgrades = false;
  int WorkersAttackSpeedPercent = 100;
  std::shared_ptr<UpgradeData> efficentUpgradeData;
  std::shared_ptr<UpgradeData> stackUpgradeData;
  std::shared_ptr<UpgradeData> countUpgradeData;
  std::optional<std::vector<std::shared_ptr<WaterWorkerZoneData>>> waterWorkerZoneData;
  bool InitWaterUpgrades = false;
  std::shared_ptr<UpgradeData> cloudSpaceUpgradeData;
  std::shared_ptr<UpgradeData> waterAmountUpgradeData;
  std::shared_ptr<UpgradeData> waterGainUpgradeData;
  bool IsInitializedGardenBedDatas = false;
  std::optional<std::vector<std::shared_ptr<GardenBedData>>> GardenBedDatas;
  std::optional<std::vector<int>> boughtGardens;
  int totalBoughtGardens = 0;
  int Money = 25;
  // Money earned but not in the balance yet: the value of the crop blocks in the workers'
  // backpacks and of the money blocks at the barn (stacked, or flying to the cloud). It is kept
  // so that a relaunch loses none of it: the next start stacks it at the barn as one block.
  int UncollectedMoney = 0;

  template <class V>
  void Fields(V& v) {
    v("waterWorkersCount", waterWorkersCount);
    v("cultureFieldsCount", cultureFieldsCount);
    v("VibrationsEnabled", VibrationsEnabled);
    v("SessionCounter", SessionCounter);
    v("completedTutorial", completedTutorial);
    v("InitWorkerUpgrades", InitWorkerUpgrades);
    v("WorkersAttackSpeedPercent", WorkersAttackSpeedPercent);
    v("efficentUpgradeData", efficentUpgradeData);
    v("stackUpgradeData", stackUpgradeData);
    v("countUpgradeData", countUpgradeData);
    v("waterWorkerZoneData", waterWorkerZoneData);
    v("InitWaterUpgrades", InitWaterUpgrades);
    v("cloudSpaceUpgradeData", cloudSpaceUpgradeData);
    v("waterAmountUpgradeData", waterAmountUpgradeData);
    v("waterGainUpgradeData", waterGainUpgradeData);
    v("IsInitializedGardenBedDatas", IsInitializedGardenBedDatas);
    v("GardenBedDatas", GardenBedDatas);
    v("boughtGardens", boughtGardens);
    v("totalBoughtGardens", totalBoughtGardens);
    v("Money", Money);
    v("UncollectedMoney", UncollectedMoney);
  }
};

}  // namespace Velbrook
