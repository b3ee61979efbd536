// Builds the whole farm scene from the level file: the framework's spine, the game state with its
// systems in the order their start-up needs, the cloud, the flask, the fields of garden beds, the
// money counter and the effects.
#pragma once

#include "level/away_builder.h"
#include "level/level.h"
#include "level/level_data.h"
#include "level/settings_builder.h"
#include "level/spine_builder.h"

class PlayerComponent;

namespace Velbrook {
class SaveNotice;
}

namespace level {

struct Farm {
  Spine spine;
  PlayerComponent* cloud = nullptr;
  SettingsParts settings;
  AwayParts away;
  // The longest absence a launch plays out (the level's away.maxSeconds).
  double awayMaxSeconds = 0;
  Velbrook::SaveNotice* saveNotice = nullptr;  // the line shown while the game cannot be saved
};

// Fills `assets` (configuration, crops) from `data` and builds the scene. Call with no build open.
Farm BuildFarm(platform::Scene& scene, Level& assets, const LevelData& data);

}  // namespace level
