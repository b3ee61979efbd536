/*
 * Requests the switch to gameStateID from the system's init hook, through Bootstrap.
 */
#include "framework/bootstrap/transition_to_next_state_system.h"

#include "framework/bootstrap/bootstrap.h"

namespace Velbrook {

void TransitionToNextStateSystem::OnInit() { Bootstrap::Instance->ChangeGameState(gameStateID); }

}  // namespace Velbrook
