#include "framework/states/game_state_component.h"

#include "platform/scene/game_object.h"

namespace Velbrook {

GameState* GameStateComponent::CreateState() {
  std::vector<IGameSystem*> systems;
  GetSystemsRecursively(systems, gameObject());
  state = std::make_unique<GameState>(id, systems);
  DisplaySystemsInInspector(systems);
  return state.get();
}

GameState* GameStateComponent::GetState() { return state ? state.get() : CreateState(); }

void GameStateComponent::GetSystemsRecursively(std::vector<IGameSystem*>& systems, platform::GameObject* target) {
  // An object that is itself switched off is skipped with its whole subtree.
  if (!target->activeSelf()) return;
  for (auto& c : target->components())
    if (auto* s = dynamic_cast<IGameSystem*>(c.get())) {
      systems.push_back(s);
      break;  // at most one system per object: the first it carries
    }
  for (auto* ch : target->children()) GetSystemsRecursively(systems, ch);
}

void GameStateComponent::DisplaySystemsInInspector(const std::vector<IGameSystem*>& systems) {
  systemNames.clear();
  for (auto* s : systems) systemNames.emplace_back(s->SystemClassName());
}

}  // namespace Velbrook
