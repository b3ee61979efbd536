/*
 * Listens to a collision relay and passes on only the enter and exit events caused by the cloud,
 * each as a signal, so whoever reacts to them needs no pointer to this zone.
 */
#include "upgrades/water_flask_upgrade_zone.h"

#include "framework/signals/signals.h"
#include "framework/utils/collision_listener.h"
#include "platform/scene/game_object.h"
#include "player/player_component.h"

void WaterFlaskUpgradeZone::Awake() {
  // The relay of the object's own collider; an editor-set one serves when the object has none.
  if (auto* own = gameObject()->GetComponent<Velbrook::CollisionListener>()) collisionListener = own;
  // Without a relay nothing is subscribed, and the zone sends no signals.
  if (!collisionListener) return;
  collisionListener->TriggerEnterEvent.Subscribe([this](platform::Transform* t) { TriggerEnter(t); }, this);
  collisionListener->TriggetExitEvent.Subscribe([this](platform::Transform* t) { TriggerExit(t); }, this);
}

void WaterFlaskUpgradeZone::TriggerEnter(platform::Transform* other) {
  if (PlayerComponent::IsCloud(other)) platform::Signals::Get<OpenWaterUpgradesSignal>().Dispatch();
}

void WaterFlaskUpgradeZone::TriggerExit(platform::Transform* other) {
  if (PlayerComponent::IsCloud(other)) platform::Signals::Get<CloseWaterUpgradesSignal>().Dispatch();
}
