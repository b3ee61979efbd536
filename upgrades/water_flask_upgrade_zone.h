// WaterFlaskUpgradeZone: the upgrade zone beside the flask. It reports the cloud entering and
// leaving (OpenWaterUpgradesSignal, CloseWaterUpgradesSignal); the hold-to-open panel system fills
// its ring and buys the cloud upgrade through its system when the ring is full.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class Image;
class ParticleSystem;
class TextLabel;
class Transform;
}  // namespace platform
namespace Velbrook {
class CollisionListener;
}

class WaterFlaskUpgradeSystem;

class WaterFlaskUpgradeZone : public platform::Component {
 public:
  // Editor-set: the ring, the price label of the cloud upgrade, the purchase effect.
  platform::Image* fillImage = nullptr;
  platform::TextLabel* costText = nullptr;
  // The trigger relay of the zone's own object, taken when the component is created.
  Velbrook::CollisionListener* collisionListener = nullptr;
  // Set by the system at init.
  WaterFlaskUpgradeSystem* upgradeSystem = nullptr;
  platform::ParticleSystem* upgradePs = nullptr;

  void Init(WaterFlaskUpgradeSystem* system) { upgradeSystem = system; }

  void Awake() override;

 private:
  void TriggerEnter(platform::Transform* other);
  void TriggerExit(platform::Transform* other);
};
