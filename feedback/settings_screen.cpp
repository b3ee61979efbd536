// The settings panel's screen: opened by the gear, closed by its close button.
#include "feedback/settings_screen.h"

#include <typeindex>

#include "feedback/settings_ui.h"
#include "framework/ui/ui_manager.h"
#include "platform/render/button.h"
#include "player/input_system.h"

void SettingsScreen::Subscribe() {
  if (openButton)
    openButton->onClick.Subscribe([] { Velbrook::UIManager::OpenScreen(std::type_index(typeid(SettingsScreen))); },
                                  this);
  if (settings && settings->CloseButton())
    settings->CloseButton()->onClick.Subscribe(
        [] { Velbrook::UIManager::CloseScreen(std::type_index(typeid(SettingsScreen))); }, this);
}

void SettingsScreen::Open() {
  // A second Open must not read the input state again: it would find the joystick disabled by the
  // first, and Close would then leave it off.
  if (!open_) {
    open_ = true;
    inputWasDisabled_ = InputSystem::disabled;
    InputSystem::Disable();
  }
  UIScreen::Open();
}

void SettingsScreen::Close() {
  // The base close runs even when the screen was not open; only the joystick part below depends on
  // an earlier Open.
  UIScreen::Close();
  if (!open_) return;
  open_ = false;
  if (!inputWasDisabled_) InputSystem::Enable();
}
