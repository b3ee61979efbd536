// ItemLoadingSystem: at init, loads every item definition in the resource folder `loadingPath`
// (so broken files are reported at start); it keeps nothing.
#pragma once

#include <string>

#include "framework/states/game_system.h"

class ItemLoadingSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(ItemLoadingSystem)
  std::string loadingPath;

  void OnInit() override;
};
