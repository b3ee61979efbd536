// SettingsScreen: the settings panel as a screen of its own. The small gear button on the game
// screen opens it, the panel's close button closes it, and it closes with every state change like
// any screen. While it is open the gear hides and the joystick steers nothing; closing gives the
// joystick back unless something else (an upgrades panel) had taken it before.
#pragma once

#include "framework/ui/ui_screen.h"

namespace platform {
class Button;
}
namespace Snippets::Settings {
class SettingsUI;
}

class SettingsScreen : public Velbrook::UIScreen {
 public:
  SettingsScreen() {
    getScreenFromChild = true;
    shouldOpenWithState = false;
  }

  // Editor-set: the gear on the game screen, and the panel's switches (whose close button closes
  // the screen).
  platform::Button* openButton = nullptr;
  Snippets::Settings::SettingsUI* settings = nullptr;

  void Subscribe() override;
  void Open() override;
  void Close() override;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
  bool inputWasDisabled_ = false;
};
