// WaterGainUpgrade: a faster flask refill. Its level sets the refill per second ((level - 1) +
// 1.5), at start-up and at each purchase alike, so that a relaunch gives back the refill bought.
#pragma once

#include "upgrades/upgrade.h"

class WaterGainUpgrade : public Upgrade {
 public:
  // The flask's refill per second at a level (a tenth of it per refill tick).
  static float GainAtLevel(int level) { return static_cast<float>(level - 1) + 1.5f; }

  float gainPerSec = 0;

  void Init() override;
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
