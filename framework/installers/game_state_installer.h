// GameStateInstaller: builds the game states and the state machine, and sets the launch list.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/bootstrap/installer.h"
#include "framework/states/fsm_processor.h"
#include "framework/states/game_state.h"

namespace Velbrook {

class GameStateComponent;

class GameStateInstaller : public Installer {
 public:
  bool useArray = false;
  GameStateID firstGameState = GameStateID::Game;
  std::vector<GameStateID> gameStatesOrder;

  // Installers run in ascending order, so this one precedes the player data (2), the injections
  // (100) and the camera fit (1000).
  int Order() const override { return 1; }
  void Process() override;

  void InitializeFSM(const std::vector<GameStateComponent*>& setupers,
                     const std::map<GameStateID, GameState*>& statesDictionary);
  void HandleSharedStates(const std::vector<GameStateComponent*>& setupers);
  void SubscribeStateToEvents(GameState* state);

 private:
  // Sole owner while held here. Bootstrap has a member of the same type, so handing the machine
  // over takes a move, which leaves this pointer null.
  std::unique_ptr<FSMProcessor<GameStateID, GameState>> fsm;
};

}  // namespace Velbrook
