// WorkerSellSystem: the selling game system. Selling is driven by the workers and their
// backpacks; its start and frame hooks are empty.
#pragma once

#include "framework/states/game_system.h"

class WorkerSellSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(WorkerSellSystem)

  void OnInit() override {}
  void OnUpdate() override {}
};
