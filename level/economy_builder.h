// Builds the harvest economy of the farm: the barn with its money stack, the workers zone and the
// sell point, the first worker, the zone beside the flask, the upgrades panel, and their systems.
#pragma once

#include "level/level.h"
#include "level/level_data.h"
#include "level/spine_builder.h"

namespace level {

// Adds the economy's objects under `world` and its systems under the game state, after the
// systems they build on. Call inside the farm's build, after the cloud and the flask exist.
void BuildEconomy(platform::Scene& scene, platform::GameObject* world, const Spine& spine, Level& assets,
                  const LevelData& data);

// The worker template (a copy is made for every hired worker).
platform::Template WorkerTemplate(const LevelData& data);

}  // namespace level
