// The settings panel's switches: state, pictures and the change events.
#include "feedback/settings_ui.h"

#include "platform/render/button.h"
#include "platform/render/image.h"
#include "platform/scene/game_object.h"

namespace Snippets::Settings {

namespace {

// A missing button, or a button without an Image on its object, is skipped, so callers need no
// checks of their own.
void ShowPicture(platform::Button* button, const std::string& sprite) {
  if (!button) return;
  if (auto* picture = button->gameObject()->GetComponent<platform::Image>()) picture->sprite = sprite;
}

}  // namespace

void SettingsUI::Start() {
  // Created before the buttons are wired and the pictures drawn: without it the switches return
  // early and both states read as on, whatever is stored.
  _data = std::make_unique<SettingsData>();
  if (_soundButton) _soundButton->onClick.Subscribe([this] { SwitchSound(); }, this);
  if (_hapticButton) _hapticButton->onClick.Subscribe([this] { SwitchHaptic(); }, this);
  UpdateSoundVisual();
  UpdateHapticVisual();
}

void SettingsUI::SwitchSound() {
  if (!_data) return;
  _data->SwitchSound();
  // The data object has already flipped and stored the state, so a listener that reads the
  // preferences instead of its argument finds the same value.
  OnSoundStateChanged.Invoke(_data->SoundState());
  UpdateSoundVisual();
}

void SettingsUI::SwitchHaptic() {
  if (!_data) return;
  _data->SwitchHaptic();
  OnHapticStateChanged.Invoke(_data->HapticState());
  UpdateHapticVisual();
}

void SettingsUI::UpdateSoundVisual() {
  ShowPicture(_soundButton, SoundState() ? _soundEnabledSprite : _soundDisabledSprite);
}

void SettingsUI::UpdateHapticVisual() {
  ShowPicture(_hapticButton, HapticState() ? _hapticEnabledSprite : _hapticDisabledSprite);
}

}  // namespace Snippets::Settings
