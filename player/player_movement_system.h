// PlayerMovementSystem: moves the cloud by the joystick direction every physics step, at the
// speed of the game configuration. The direction is used as the joystick reports it (a half
// deflection moves at half speed).
#pragma once

#include "framework/states/game_system.h"

namespace platform {
class CharacterMover;
}

class PlayerMovementSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(PlayerMovementSystem)

  // The cloud's character mover, taken from the cloud at init.
  platform::CharacterMover* playerController = nullptr;

  void OnInit() override;
  void OnFixedUpdate() override;
};
