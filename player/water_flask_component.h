// WaterFlaskComponent: marks the water flask in the scene. Its trigger zone is where the cloud
// drinks; its water column shows the flask's level by its vertical scale (1 = full).
#pragma once

#include "platform/scene/component.h"

namespace platform {
class GameObject;
}
namespace Velbrook {
class CollisionListener;
}

class WaterFlaskComponent : public platform::Component {
 public:
  // Editor-set: the flask zone's trigger listener and the water column inside the flask.
  Velbrook::CollisionListener* collisionListener = nullptr;
  platform::GameObject* water = nullptr;

  Velbrook::CollisionListener* CollisionListener() const;
  platform::GameObject* Water() const;
};
