/*
 * Creates the object tree the other builders hang their parts on: bootstrap, installers, camera,
 * UI and game state, all under one "Game" root. The components are wired to each other here and
 * handed back as pointers in Spine. BuildSettings, for instance, puts its gear under screenPanel
 * and its systems under the game state's object, so it needs this result first.
 */
#include "level/spine_builder.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/installers/camera_installer.h"
#include "framework/installers/game_state_installer.h"
#include "framework/installers/injections_installer.h"
#include "framework/installers/player_data_installer.h"
#include "framework/states/game_state_component.h"
#include "framework/ui/game_ui_screen.h"
#include "framework/ui/ui_manager.h"
#include "platform/input/joystick.h"
#include "platform/render/camera.h"
#include "platform/render/joystick_renderer.h"

namespace level {

Spine BuildSpine(platform::Scene& scene, Level& level) {
  Spine s;
  s.root = scene.CreateObject("Game");

  auto* boot = scene.CreateObject("Bootstrap", s.root);
  s.bootstrap = &boot->AddComponent<Velbrook::Bootstrap>();
  // Bootstrap gets the address of the config inside level, so level must outlive it.
  s.bootstrap->config = &level.config;

  auto* installers = scene.CreateObject("Installers", s.root);
  auto& states = installers->AddComponent<Velbrook::GameStateInstaller>();
  // The same id is set on the game screen and the state component below; change all three
  // together.
  states.firstGameState = Velbrook::GameStateID::Game;
  s.playerData = &installers->AddComponent<Velbrook::PlayerDataInstaller>();
  installers->AddComponent<Velbrook::InjectionsInstaller>();
  installers->AddComponent<Velbrook::CameraInstaller>();

  auto* camera = scene.CreateObject("Main Camera", s.root);
  camera->transform().SetPosition({0, 14, -12});
  // Pitched 48 degrees down from height 14, the view's centre meets the ground 14 / tan 48, about
  // 12.6, ahead, near z = 0.6.
  camera->transform().SetRotation(platform::Quaternion::Euler(48, 0, 0));
  s.camera = &camera->AddComponent<platform::Camera>();
  s.camera->fieldOfView = 50;

  auto* ui = scene.CreateObject("UI", s.root);
  ui->AddComponent<Velbrook::UIManager>();
  // BuildSettings takes this object's parent as the place for its own screen, so keep it directly
  // under UI.
  auto* screenObject = scene.CreateObject("GameScreen", ui);
  s.gameScreen = &screenObject->AddComponent<Velbrook::GameUIScreen>();
  s.gameScreen->statesToOpenWith = {Velbrook::GameStateID::Game};
  s.screenPanel = scene.CreateObject("Panel", screenObject);
  auto* stick = scene.CreateObject("Joystick", s.screenPanel);
  s.joystick = &stick->AddComponent<platform::Joystick>();
  stick->AddComponent<platform::JoystickRenderer>();
  auto* view = scene.CreateObject("View", stick);
  view->SetActive(false);  // a floating joystick shows itself where the finger presses
  s.gameScreen->joystick = s.joystick;

  auto* stateObject = scene.CreateObject("GameState", s.root);
  s.gameState = &stateObject->AddComponent<Velbrook::GameStateComponent>();
  s.gameState->id = Velbrook::GameStateID::Game;
  return s;
}

}  // namespace level
