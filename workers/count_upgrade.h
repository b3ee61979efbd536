// CountUpgrade: the worker count. Each level is one hired worker; a purchase hires one more.
#pragma once

#include "upgrades/upgrade.h"

class CountUpgrade : public Upgrade {
 public:
  int workersCount = 0;

  void Init() override;
  // Hires one more worker through the WorkerUpgradeSystem passed in.
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
