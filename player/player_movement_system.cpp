#include "player/player_movement_system.h"

#include "framework/data/game_config.h"
#include "framework/data/game_data.h"
#include "platform/physics/character_mover.h"
#include "platform/time/time.h"
#include "player/input_system.h"
#include "player/player_component.h"

void PlayerMovementSystem::OnInit() { playerController = game->PlayerComponent->CharacterMover(); }

void PlayerMovementSystem::OnFixedUpdate() {
  const platform::Vector3 d = InputSystem::GetJoystickInput();
  // During a physics step the frame time is the fixed step length.
  const float s = config->CloudMoveSpeed() * platform::Time::deltaTime();
  // Every step moves, also by zero.
  playerController->Move(d * s);
}
