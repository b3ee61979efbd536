// Builds the water worker zones of the level file (in the order of their index, the order the
// garden start-up finds them in) and the water worker template each zone copies.
#pragma once

#include "level/level_data.h"
#include "platform/scene/scene.h"

namespace level {

// Adds the zones under `world`. Call inside the farm's build.
void BuildWaterWorkers(platform::Scene& scene, platform::GameObject* world, const LevelData& data);

// The water worker: a character in teal with a watering can, its refill bar over its head, the
// drops it waters with and its level-up burst.
platform::Template WaterWorkerTemplate(const LevelData& data);

}  // namespace level
