// CloudSpaceUpgrade: a bigger cloud. Its level sets the cloud's water capacity (2 x level + 3), at
// start-up and at each purchase alike, so that a relaunch gives back the cloud that was bought; a
// purchase keeps the fill fraction.
#pragma once

#include "platform/core/event.h"
#include "upgrades/upgrade.h"

class CloudSpaceUpgrade : public Upgrade {
 public:
  // The cloud's water capacity at a level.
  static int CapacityAtLevel(int level) { return 2 * level + 3; }

  int maxWaterInCloud = 0;
  // Invoked at the start of each purchase (the tutorial listens).
  platform::Event<> onCloudUpgarded;

  void Init() override;
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
