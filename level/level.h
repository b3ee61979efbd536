// Level: everything the level file sets, kept alive for the whole run (the scene's components
// refer to its assets).
#pragma once

#include <deque>
#include <string>

#include "framework/data/game_config.h"
#include "framework/data/plant_data.h"

namespace level {

struct Level {
  std::string source;  // the file it was read from, for messages
  Velbrook::GameConfig config;
  std::deque<PlantData> plants;  // stable addresses: bed records point at them
};

}  // namespace level
