// FSMProcessor<TKey, TState>: a small state machine holding states by key.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/states/game_state_id.h"
#include "framework/utils/log_extensions.h"
#include "platform/core/event.h"

namespace Velbrook {

// Holds raw state pointers by key and never deletes them, so a state must stay alive as long as it
// is used here. ChangeState looks up the target, fires OnStateExit with the old key, swaps the
// current pair, then fires OnStateEnter with the new key. Until the first change CurrentState() is
// null, while CurrentStateKey() already returns a zero-valued key.
template <class TKey, class TState>
class FSMProcessor {
 public:
  TKey CurrentStateKey() const { return currentStateKey_; }
  TState* CurrentState() const { return currentState_; }

  platform::Event<TKey> OnStateEnter;
  platform::Event<TKey> OnStateExit;

  // Adds the pair only when the key is not there yet.
  void AddState(TKey key, TState* state) { states_.emplace(key, state); }
  TState* GetState(TKey key) const {
    auto it = states_.find(key);
    if (it == states_.end()) throw std::runtime_error("no game state with id " + std::to_string(static_cast<int>(key)));
    return it->second;
  }
  bool HasState(TKey key) const { return states_.count(key) != 0; }
  std::vector<TState*> GetAllStates() const {
    std::vector<TState*> all;
    for (auto& [k, s] : states_) all.push_back(s);
    return all;
  }

  void ChangeState(TKey key) {
    TState* next = GetState(key);  // an unknown key stops the change here
    // Exit listeners run while the old state and key are still current. The first change has no
    // old state and so fires no exit. Changing to the key already current is not filtered out:
    // exit and enter both fire.
    if (currentState_) OnStateExit.Invoke(currentStateKey_);
    LogExtensions::Log(StateChangedMessage(key));
    currentState_ = next;
    currentStateKey_ = key;
    OnStateEnter.Invoke(key);
  }

 private:
  static std::string StateChangedMessage(TKey key) {
    std::string name;
    if constexpr (std::is_same_v<TKey, GameStateID>)
      name = std::string(GameStateName(key));
    else
      name = std::to_string(static_cast<long long>(key));
    return "State changed to <color=orange>" + name + "</color>";
  }

  TKey currentStateKey_{};
  TState* currentState_ = nullptr;
  std::map<TKey, TState*> states_;
};

}  // namespace Velbrook
