/*
 * Turns the game state components found in the scene into a state machine and hands it to
 * Bootstrap. Process creates one state per component, InitializeFSM registers and subscribes them,
 * and HandleSharedStates then joins borrowed states. That order is needed because borrowed ids are
 * looked up in the filled machine. The machine ends up owned by Bootstrap, while the states stay
 * owned by their components.
 */
#include "framework/installers/game_state_installer.h"

#include <stdexcept>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/states/game_state_component.h"

namespace Velbrook {

void GameStateInstaller::Process() {
  std::vector<GameStateID> launch = useArray ? gameStatesOrder : std::vector<GameStateID>{firstGameState};

  std::vector<GameStateComponent*> setupers;
  scene().FindObjectsOfType(setupers);
  std::map<GameStateID, GameState*> states;
  for (GameStateComponent* c : setupers) {
    // Checked here because AddState would silently keep the first state of a repeated id.
    if (states.count(c->ID()))
      throw std::runtime_error("two game state components share the id " + std::string(GameStateName(c->ID())));
    states[c->ID()] = c->CreateState();
  }
  InitializeFSM(setupers, states);
  HandleSharedStates(setupers);

  Bootstrap::Instance->launchStates = launch;
  Bootstrap::Instance->fsm = std::move(fsm);
}

void GameStateInstaller::InitializeFSM(const std::vector<GameStateComponent*>& setupers,
                                       const std::map<GameStateID, GameState*>& statesDictionary) {
  fsm = std::make_unique<FSMProcessor<GameStateID, GameState>>();
  for (GameStateComponent* c : setupers) {
    GameState* s = statesDictionary.at(c->ID());
    fsm->AddState(c->ID(), s);
    SubscribeStateToEvents(s);
  }
}

void GameStateInstaller::HandleSharedStates(const std::vector<GameStateComponent*>& setupers) {
  auto lookup = [this](GameStateID id) {
    // GetState would throw too, but with the number of the id instead of its name.
    if (!fsm->HasState(id))
      throw std::runtime_error("a game state borrows the state " + std::string(GameStateName(id)) +
                               ", which no game state component defines");
    return fsm->GetState(id);
  };
  for (GameStateComponent* c : setupers) {
    if (!c->UseAdditionalStates()) continue;
    GameState* s = fsm->GetState(c->ID());
    std::vector<GameState*> begin, end;
    for (GameStateID id : c->AdditionalStatesInTheBegining()) begin.push_back(lookup(id));
    for (GameStateID id : c->AdditionalStatesInTheEnd()) end.push_back(lookup(id));
    s->ContactStates(begin, end);
  }
}

// Each state hears every enter and exit and compares the id itself, while game start and end reach
// all states, current or not. The listeners capture a raw pointer, so the state must live as long
// as these events can fire.
void GameStateInstaller::SubscribeStateToEvents(GameState* state) {
  fsm->OnStateEnter.Subscribe([state](GameStateID id) { state->EnterState(id); });
  fsm->OnStateExit.Subscribe([state](GameStateID id) { state->ExitState(id); });
  Bootstrap::Instance->GameStartEvent.Subscribe([state] { state->GameStart(); });
  Bootstrap::Instance->GameEndEvent.Subscribe([state] { state->GameEnd(); });
}

}  // namespace Velbrook
