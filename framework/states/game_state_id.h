// GameStateID: the game states' ids, and their names for the log.
#pragma once

#include <cstdint>
#include <string_view>

namespace Velbrook {

enum class GameStateID : std::int32_t {
  Loading = 0,
  Menu = 1,
  Game = 2,
  Pause = 3,
  Result = 10,
  Shop = 20,
  Settings = 30,
};

// The enumeration value's name ("Game"), or the number for values without a name.
std::string_view GameStateName(GameStateID id);
// Parses a name such as "Game"; false when unknown.
bool ParseGameStateID(std::string_view name, GameStateID& out);

}  // namespace Velbrook
