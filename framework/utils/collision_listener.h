// CollisionListener: relays the contacts of its object's collider as callback lists taking the
// other object's transform.
#pragma once

#include "platform/core/event.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

namespace Velbrook {

// Turns the collider callbacks into events that other components subscribe to, such as
// GardenBedComponent, which drives buying and watering from the two trigger events. Each handler
// passes on only the address of the other object's transform, so a subscriber has to look up the
// components it cares about itself.
class CollisionListener : public platform::Component {
 public:
  platform::Event<platform::Transform*> CollisionEnterEvent;
  platform::Event<platform::Transform*> CollisionExitEvent;
  platform::Event<platform::Transform*> TriggerEnterEvent;
  platform::Event<platform::Transform*> TriggetExitEvent;

  void OnTriggerEnter(platform::Collider& other) override { TriggerEnterEvent.Invoke(&other.transform()); }
  void OnTriggerExit(platform::Collider& other) override { TriggetExitEvent.Invoke(&other.transform()); }
  void OnCollisionEnter(platform::Collider& other) override { CollisionEnterEvent.Invoke(&other.transform()); }
  void OnCollisionExit(platform::Collider& other) override { CollisionExitEvent.Invoke(&other.transform()); }
};

}  // namespace Velbrook
