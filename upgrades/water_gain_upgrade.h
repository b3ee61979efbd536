// WaterGainUpgrade: a faster flask refill. Its level sets the refill per second at start-up
// ((level - 1) + 1.5); each purchase adds 0.15 per refill tick.
#pragma once

#include "upgrades/upgrade.h"

class WaterGainUpgrade : public Upgrade {
 public:
  static constexpr float kRefillPerPurchase = 0.15f;

  float gainPerSec = 0;

  void Init() override;
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
