// Builds the framework's part of the scene: Bootstrap, the installers, the UI manager with the game
// screen and its joystick, the main camera and the game state that holds the systems.
#pragma once

#include "level/level.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {
class Joystick;
class Camera;
}  // namespace platform

namespace Velbrook {
class Bootstrap;
class GameStateComponent;
class GameUIScreen;
class PlayerDataInstaller;
}  // namespace Velbrook

namespace level {

struct Spine {
  platform::GameObject* root = nullptr;
  Velbrook::Bootstrap* bootstrap = nullptr;
  Velbrook::PlayerDataInstaller* playerData = nullptr;  // loads and writes the saved record
  Velbrook::GameStateComponent* gameState = nullptr;    // add the game's systems under its object
  Velbrook::GameUIScreen* gameScreen = nullptr;
  platform::GameObject* screenPanel = nullptr;  // the in-game HUD's panel (the screen's first child)
  platform::Joystick* joystick = nullptr;
  platform::Camera* camera = nullptr;
};

// Call inside an open build of the scene.
Spine BuildSpine(platform::Scene& scene, Level& level);

// Adds a system on an object of its own under the game state. The order of these calls is the
// order of the state's phase calls, so systems go in after the systems their start-up needs.
template <class S>
S& AddSystem(platform::GameObject* state, const char* name) {
  return state->scene().CreateObject(name, state)->template AddComponent<S>();
}

}  // namespace level
