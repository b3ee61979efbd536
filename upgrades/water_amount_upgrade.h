// WaterAmountUpgrade: a bigger water flask. Its level sets the flask's capacity at start-up
// (3 x level + 4); each purchase adds 3, which is the next level's capacity.
#pragma once

#include "upgrades/upgrade.h"

class WaterAmountUpgrade : public Upgrade {
 public:
  static constexpr float kCapacityPerPurchase = 3.0f;

  int maxWaterInFlask = 0;

  void Init() override;
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
