// TransitionToNextStateSystem: makes its state pass on to another state on its first entry.
#pragma once

#include "framework/states/game_state_id.h"
#include "framework/states/game_system.h"

namespace Velbrook {

class TransitionToNextStateSystem : public GameSystem {
 public:
  CLOUDACRE_SYSTEM(TransitionToNextStateSystem)
  GameStateID gameStateID = GameStateID::Game;
  void OnInit() override;
};

}  // namespace Velbrook
