// GameStateComponent: marks a game state in the scene; the game systems in its subtree are the
// state's systems.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/states/game_state.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
}

namespace Velbrook {

// Owns the state it builds and gives out raw pointers. GetState builds on first use, but each
// CreateState call replaces the state, which leaves earlier pointers dangling.
class GameStateComponent : public platform::Component {
 public:
  GameStateID id = GameStateID::Game;
  bool useAdditionalStates = false;
  // States whose systems run before this state's own in each phase; read only when
  // useAdditionalStates is set.
  std::vector<GameStateID> additionalStatesInTheBegining;
  std::vector<GameStateID> additionalStatesInTheEnd;
  std::vector<std::string> systemNames;

  GameStateID ID() const { return id; }
  bool UseAdditionalStates() const { return useAdditionalStates; }
  const std::vector<GameStateID>& AdditionalStatesInTheBegining() const { return additionalStatesInTheBegining; }
  const std::vector<GameStateID>& AdditionalStatesInTheEnd() const { return additionalStatesInTheEnd; }

  GameState* CreateState();
  GameState* GetState();
  // Visits a parent before its children, and this order becomes the order of the hook calls.
  static void GetSystemsRecursively(std::vector<IGameSystem*>& systems, platform::GameObject* target);
  void DisplaySystemsInInspector(const std::vector<IGameSystem*>& systems);

 private:
  std::unique_ptr<GameState> state;
};

}  // namespace Velbrook
