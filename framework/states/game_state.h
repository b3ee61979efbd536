// GameState: one state of the game, its systems and their phase lists.
#pragma once

#include <vector>

#include "framework/states/game_state_id.h"
#include "framework/states/game_system.h"

namespace Velbrook {

class GameState {
 public:
  // The phase lists of one build of a state. The per-frame lists are filled one frame later, on
  // the main thread, after the frame's update calls; until then they are empty.
  class Data {
   public:
    explicit Data(const std::vector<IGameSystem*>& systems);
    static bool IsOverride(const IGameSystem* system, const char* methodName);

    const std::vector<IGameSystem*>& StartingSystems() const { return starting_; }
    const std::vector<IGameSystem*>& StateEnteringSystems() const { return entering_; }
    const std::vector<IGameSystem*>& InitingSystems() const { return initing_; }
    const std::vector<IGameSystem*>& UpdatingSystems() const { return updating_; }
    const std::vector<IGameSystem*>& LateUpdatingSystems() const { return lateUpdating_; }
    const std::vector<IGameSystem*>& FixedUpdatingSystems() const { return fixedUpdating_; }
    const std::vector<IGameSystem*>& TickingSystems() const { return ticking_; }
    const std::vector<IGameSystem*>& StateExitingSystems() const { return exiting_; }
    const std::vector<IGameSystem*>& GameEndingSystems() const { return ending_; }

    // The deferred half: fills the four per-frame lists.
    void FillFrameLists();

   private:
    std::vector<IGameSystem*> systems_;
    std::vector<IGameSystem*> starting_, entering_, initing_, updating_, lateUpdating_, fixedUpdating_, ticking_,
        exiting_, ending_;
  };

  GameState(GameStateID id, std::vector<IGameSystem*> systems);
  ~GameState();
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  GameStateID ID() const { return id_; }
  const std::vector<IGameSystem*>& Systems() const { return systems_; }
  const std::vector<GameState*>& StatesIncludingSubstates() const { return statesIncludingSubstates_; }
  const Data& data() const { return *data_; }
  bool isInited() const { return isInited_; }

  void ContactStates(const std::vector<GameState*>& statesInTheBegining, const std::vector<GameState*>& statesInTheEnd);

  void EnterState(GameStateID id);
  void ExitState(GameStateID id);
  void Init();
  void GameStart();
  void GameEnd();
  void Update();
  void LateUpdate();
  void FixedUpdate();
  void CustomTick();

 private:
  void Setup();

  GameStateID id_;
  std::vector<IGameSystem*> systems_;
  std::vector<GameState*> statesIncludingSubstates_;
  std::shared_ptr<Data> data_;
  bool isInited_ = false;
};

}  // namespace Velbrook
