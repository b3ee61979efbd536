// WorkersZoneComponent: the workers' zone. It reports the cloud entering and leaving
// (BuyingWorkerSignal, StopBuyingWorkerSignal); its position is the centre of hiring and its ring
// is filled by the hold-to-open panel system.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform
namespace Velbrook {
class CollisionListener;
}

class WorkersZoneComponent : public platform::Component {
 public:
  // Editor-set ring.
  platform::Image* fillImage = nullptr;
  // The trigger relay of the zone's own object, taken when the component is created.
  Velbrook::CollisionListener* collisionListener = nullptr;

  void Awake() override;

 private:
  void TriggerEnter(platform::Transform* other);
  void TriggerExit(platform::Transform* other);
};
