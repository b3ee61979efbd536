// WorkerMovementSystem: the harvest workers' game system. The workers walk in their own frame
// steps, so it has no phase work of its own.
#pragma once

#include "framework/states/game_system.h"

class WorkerMovementSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(WorkerMovementSystem)
};
