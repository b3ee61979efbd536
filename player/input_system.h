// InputSystem: owns the on-screen joystick for the whole game. It turns the joystick's two axes
// into a direction on the ground plane and can switch input off while an upgrade panel covers
// the screen. The joystick state is class-wide so that any code can ask for input.
#pragma once

#include "framework/states/game_system_with_screen.h"
#include "framework/ui/game_ui_screen.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace platform {
class GameObject;
class Joystick;
}  // namespace platform

class InputSystem : public Velbrook::GameSystemWithScreen<Velbrook::GameUIScreen> {
 public:
  CLOUDACRE_SYSTEM(InputSystem)

  // The joystick of the game screen, stored at init (held by a reference that notices when the
  // scene that owned it is gone).
  static platform::Ref<platform::Joystick> joystick;
  // The first child of the joystick's object: its visible part.
  static platform::Ref<platform::GameObject> joystickView;
  // While set, input reads as zero.
  static bool disabled;

  // The worker upgrades panel. Editor-set.
  platform::GameObject* workerUpgradesPanel = nullptr;

  // Publishes the instance in GameData.inputSystem, then takes the game screen's joystick.
  void OnInit() override;

  static void InitJoystick(platform::Joystick* joystick);
  // (horizontal, 0, vertical) from the joystick, or zero while input is disabled.
  static platform::Vector3 GetJoystickInput();
  // Switches input off and hides the joystick's visible part.
  static void Disable();
  // Switches input on again; the visible part stays as it is.
  static void Enable();
  // Closes the worker upgrades panel and gives the joystick back.
  void DisableWorkersUpgradePanel();
};
