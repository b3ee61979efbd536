// SettingSystem: the settings module's game system; it has no fields and no hooks of its own.
#pragma once

#include "framework/states/game_system.h"

namespace Snippets::Settings {

class SettingSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(SettingSystem)
};

}  // namespace Snippets::Settings
