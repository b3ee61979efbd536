// EfficentUpgrade: the workers' swing speed, 80 + 20 x level percent; a purchase adds 20 % to
// every worker.
#pragma once

#include "upgrades/upgrade.h"

class EfficentUpgrade : public Upgrade {
 public:
  int attackSpeedPercent = 100;

  void Init() override;
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
