/*
 * Translates between state ids and their names through one table, searched in order in both
 * directions.
 */
#include "framework/states/game_state_id.h"

namespace Velbrook {

namespace {
struct Named {
  GameStateID id;
  std::string_view name;
};
constexpr Named kNames[] = {
    {GameStateID::Loading, "Loading"},   {GameStateID::Menu, "Menu"},     {GameStateID::Game, "Game"},
    {GameStateID::Pause, "Pause"},       {GameStateID::Result, "Result"}, {GameStateID::Shop, "Shop"},
    {GameStateID::Settings, "Settings"},
};
}  // namespace

std::string_view GameStateName(GameStateID id) {
  for (auto& n : kNames)
    if (n.id == id) return n.name;
  return "Unknown";
}

// Matches the whole name, case included; on failure `out` keeps its old value. "Unknown" is not in
// the table, so it does not parse back.
bool ParseGameStateID(std::string_view name, GameStateID& out) {
  for (auto& n : kNames)
    if (n.name == name) {
      out = n.id;
      return true;
    }
  return false;
}

}  // namespace Velbrook
