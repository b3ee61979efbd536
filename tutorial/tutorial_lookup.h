// What the tutorial's steps reach in the game: the shared game data (its analytics events and
// flags) and the single scene component that owns the event list a step listens to.
#pragma once

#include <string_view>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "platform/scene/scene.h"
#include "tutorial/engine/tutorial_system.h"

namespace tutorial_lookup {

inline Velbrook::GameData* Game() {
  Velbrook::Bootstrap* boot = Velbrook::Bootstrap::Instance;
  return boot ? boot->GameData() : nullptr;
}

inline Velbrook::PlayerData* Player() {
  Velbrook::Bootstrap* boot = Velbrook::Bootstrap::Instance;
  return boot ? boot->PlayerData() : nullptr;
}

// Sends an analytics design event through the game data ("+++ GA Event: ..." in the log).
inline void Event(std::string_view id) {
  if (Velbrook::GameData* game = Game()) game->Event(id);
}

// The one component of the class in the runner's scene, or null.
template <class T>
T* Find(const Snippets::Tutorial::TutorialSystem* runner) {
  return runner ? runner->scene().FindObjectOfType<T>(true) : nullptr;
}

}  // namespace tutorial_lookup
