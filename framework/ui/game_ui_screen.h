// GameUIScreen: the in-game screen; it carries the on-screen joystick.
#pragma once

#include "framework/ui/ui_screen.h"

namespace platform {
class Joystick;
}

namespace Velbrook {

class GameUIScreen : public UIScreen {
 public:
  GameUIScreen() { getScreenFromChild = true; }
  platform::Joystick* Joystick() const { return joystick; }
  platform::Joystick* joystick = nullptr;  // editor-set
};

}  // namespace Velbrook
