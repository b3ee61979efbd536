// StackUpgrade: the workers' capacity. Level n lets a worker carry n beds' worth of blocks
// (4 x n); a purchase adds one bed's worth to every worker.
#pragma once

#include "upgrades/upgrade.h"

class StackUpgrade : public Upgrade {
 public:
  int maxStack = 0;

  void Init() override;
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
