// Bootstrap: the start-up component and spine of the framework. It gathers the game systems,
// runs the installers, announces the game start, enters the launch states, forwards the frame
// calls to the current state and raises the save event.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "framework/bootstrap/singleton.h"
#include "framework/data/game_config.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/states/fsm_processor.h"
#include "framework/states/game_state.h"
#include "platform/core/event.h"

namespace Velbrook {

class Bootstrap : public Singleton<Bootstrap> {
 public:
  Bootstrap();
  ~Bootstrap() override;

  GameConfig* config = nullptr;  // editor-set
  std::vector<GameStateID> launchStates;
  std::map<std::type_index, GameSystem*> systems;
  std::vector<IInjectable*> itemsToInject;

  platform::Event<> GamePreStartEvent;
  platform::Event<> GameStartEvent;
  platform::Event<> GameEndEvent;
  platform::Event<> SaveEvent;
  platform::Event<GameStateID> StateEnterEvent;
  platform::Event<GameStateID> StateExitEvent;

  std::unique_ptr<FSMProcessor<GameStateID, GameState>> fsm;

  Velbrook::PlayerData* PlayerData() const { return playerData_; }
  Velbrook::GameData* GameData() const { return gameData_; }
  // The records of the running game, or null when no game is running.
  static Velbrook::PlayerData* CurrentPlayerData() { return Instance ? Instance->PlayerData() : nullptr; }
  static Velbrook::GameData* CurrentGameData() { return Instance ? Instance->GameData() : nullptr; }

  // Raises the save event: the one way to have the player record written.
  static void SaveGame();
  void ChangeGameState(GameStateID id);
  // Raises the game-end event and a save, then has the scene built again from the start.
  void GameRestart(int sceneIndex);
  template <class T>
  T* GetSystem() const {
    auto it = systems.find(std::type_index(typeid(T)));
    return it == systems.end() ? nullptr : static_cast<T*>(it->second);
  }
  GameStateID GetCurrentGamestateID() const;
  GameStateID GetLastGamestateID() const;
  GameState* currentState() const { return currentState_; }
  GameState* lastState() const { return lastState_; }

  // Reloads the scene with the given build index; set by the program that built the scene.
  static std::function<void(int)>& SceneLoader();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  // Start-up runs after every other component of the scene has started.
  int ExecutionOrder() const override { return 1000; }

 private:
  void ProcessInstallers();
  void LaunchStates();

  std::unique_ptr<Velbrook::GameData> ownedGameData_;
  Velbrook::PlayerData* playerData_ = nullptr;
  Velbrook::GameData* gameData_ = nullptr;
  GameState* currentState_ = nullptr;
  GameState* lastState_ = nullptr;
};

}  // namespace Velbrook
