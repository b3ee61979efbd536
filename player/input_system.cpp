#include "player/input_system.h"

#include "framework/data/game_data.h"
#include "platform/input/joystick.h"
#include "platform/scene/game_object.h"

platform::Ref<platform::Joystick> InputSystem::joystick;
platform::Ref<platform::GameObject> InputSystem::joystickView;
bool InputSystem::disabled = false;

void InputSystem::OnInit() {
  game->inputSystem = this;
  // Every game starts with input on, also after a restart that happened behind an open panel.
  disabled = false;
  InitJoystick(screen->Joystick());
}

void InputSystem::InitJoystick(platform::Joystick* stick) {
  joystick = stick;
  joystickView = stick ? stick->gameObject()->child(0) : nullptr;
}

platform::Vector3 InputSystem::GetJoystickInput() {
  if (disabled) return platform::Vector3::Zero();
  platform::Joystick* stick = joystick.Get();
  if (!stick) return platform::Vector3::Zero();
  // Screen X goes to world X, screen Y to world Z; the ground plane has no height.
  return {stick->Horizontal(), 0.0f, stick->Vertical()};
}

void InputSystem::Disable() {
  disabled = true;
  if (platform::GameObject* view = joystickView.Get()) view->SetActive(false);
}

void InputSystem::Enable() { disabled = false; }

void InputSystem::DisableWorkersUpgradePanel() {
  if (workerUpgradesPanel) workerUpgradesPanel->SetActive(false);
  disabled = false;
}
