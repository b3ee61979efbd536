// CloudSpaceUpgrade: a bigger cloud. Its level sets the cloud's water capacity at start-up
// (2 x level + 3); each purchase adds 2.5 to the capacity and keeps the fill fraction.
#pragma once

#include "platform/core/event.h"
#include "upgrades/upgrade.h"

class CloudSpaceUpgrade : public Upgrade {
 public:
  static constexpr float kCapacityPerPurchase = 2.5f;

  int maxWaterInCloud = 0;
  // Invoked at the start of each purchase (the tutorial listens).
  platform::Event<> onCloudUpgarded;

  void Init() override;
  void LevelUp(Velbrook::GameSystem* upgradeSystem) override;
};
