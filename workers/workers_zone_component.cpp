/*
 * Turns trigger contacts into global signals: Awake subscribes both handlers to the listener,
 * which then drives them on entry and exit.
 */
#include "workers/workers_zone_component.h"

#include "framework/signals/signals.h"
#include "framework/utils/collision_listener.h"
#include "platform/scene/game_object.h"
#include "player/player_component.h"

void WorkersZoneComponent::Awake() {
  // The relay of the object's own collider; an editor-set one serves when the object has none.
  if (auto* own = gameObject()->GetComponent<Velbrook::CollisionListener>()) collisionListener = own;
  // With neither an own nor an editor-set relay, nothing is subscribed and no signal goes out.
  if (!collisionListener) return;
  collisionListener->TriggerEnterEvent.Subscribe([this](platform::Transform* t) { TriggerEnter(t); }, this);
  collisionListener->TriggetExitEvent.Subscribe([this](platform::Transform* t) { TriggerExit(t); }, this);
}

void WorkersZoneComponent::TriggerEnter(platform::Transform* other) {
  if (PlayerComponent::IsCloud(other)) platform::Signals::Get<BuyingWorkerSignal>().Dispatch();
}

void WorkersZoneComponent::TriggerExit(platform::Transform* other) {
  // Filtered like the entry, so another body leaving sends no stop while the cloud stays inside.
  if (PlayerComponent::IsCloud(other)) platform::Signals::Get<StopBuyingWorkerSignal>().Dispatch();
}
