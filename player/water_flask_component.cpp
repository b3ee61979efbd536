/*
 * Plain getters that hand out the two scene pointers as they stand.
 */
#include "player/water_flask_component.h"

Velbrook::CollisionListener* WaterFlaskComponent::CollisionListener() const { return collisionListener; }

platform::GameObject* WaterFlaskComponent::Water() const { return water; }
